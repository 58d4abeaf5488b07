#include "tests/fakes/CFakePlayer.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fakes/FakeBuiltins.h"

namespace {

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) { return {}; }
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// GBK (code page 936) whatever the console's code page is: that is what the real tools write on the systems
// the program serves.
std::string ToGbk(const std::wstring& text) {
    if (text.empty()) { return {}; }
    int n =
        WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                        nullptr);
    return bytes;
}

std::string Utf16Bytes(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// \r \n \t \\ \xHH; any other backslash stays as it is, so Windows paths can be written plainly.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char next = text[i + 1];
        if (next == 'r') {
            out += '\r';
        } else if (next == 'n') {
            out += '\n';
        } else if (next == 't') {
            out += '\t';
        } else if (next == '\\') {
            out += '\\';
        } else if (next == 'x' && i + 3 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += static_cast<char>(strtoul(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += '\\';
            continue;
        }
        ++i;
    }
    return out;
}

std::string Trimmed(const char* text) {
    std::string out = text != nullptr ? text : "";
    out.erase(0, out.find_first_not_of(" \t"));
    return out;
}

// The C runtime's buffer of a redirected stdout.
constexpr size_t kRuntimeBlock = 4096;

void SpinFor(DWORD milliseconds) {
    ULONGLONG end = GetTickCount64() + milliseconds;
    volatile unsigned sink = 0;
    while (GetTickCount64() < end) {
        for (int i = 0; i < 100000; ++i) { sink = sink + i; }
    }
}

}  // namespace

CFakePlayer::CFakePlayer(std::vector<std::wstring> arguments) : m_arguments(std::move(arguments)) {}

unsigned CFakePlayer::Play(const std::string& script) {
    unsigned exitCode = 0;
    size_t pos = 0;
    while (pos < script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string::npos) { end = script.size(); }
        std::string line = script.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) { line.pop_back(); }
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line[start] == ';') { continue; }
        line.erase(0, start);
        size_t blank = line.find(' ');
        std::string command = line.substr(0, blank);
        std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (!Step(command, argument, exitCode)) { break; }
    }
    return exitCode;
}

bool CFakePlayer::Step(const std::string& command, const std::string& argument, unsigned& exitCode) {
    if (command == "out") {
        Write(ToGbk(FromUtf8(Expand(Unescape(argument)))));
    } else if (command == "outw") {
        Write(Utf16Bytes(FromUtf8(Expand(Unescape(argument)))));
    } else if (command == "fill") {
        // fill <count> [byte]: one write of count equal bytes.
        unsigned long count = strtoul(argument.c_str(), nullptr, 0);
        size_t blank = argument.find(' ');
        std::string byte = blank == std::string::npos ? std::string() : Unescape(argument.substr(blank + 1));
        Write(std::string(count, byte.empty() ? 'x' : byte[0]));
    } else if (command == "stream") {
        // stream <total> <chunk>: byte k of the stream is k % 251, so a lost or reordered piece shows.
        char* rest = nullptr;
        unsigned long long total = strtoull(argument.c_str(), &rest, 0);
        unsigned long chunk = strtoul(rest, nullptr, 0);
        if (chunk == 0) { chunk = 4096; }
        std::string piece;
        for (unsigned long long k = 0; k < total;) {
            piece.clear();
            for (unsigned long i = 0; i < chunk && k < total; ++i, ++k) {
                piece += static_cast<char>(k % 251);
            }
            Write(piece);
        }
    } else if (command == "frame") {
        Write(DismFrame(atof(argument.c_str())));
    } else if (command == "frames") {
        // frames <p1> <p2> ...: several frames in one write, as a reader may get them in one read.
        std::string frames;
        const char* at = argument.c_str();
        char* end = nullptr;
        for (double percent = strtod(at, &end); end != at; percent = strtod(at, &end)) {
            frames += DismFrame(percent);
            at = end;
        }
        Write(frames);
    } else if (command == "framesplit") {
        // framesplit <percent> <at> <ms>: one frame in two writes, cut after byte `at`, ms apart.
        char* rest = nullptr;
        const double percent = strtod(argument.c_str(), &rest);
        const unsigned long at = strtoul(rest, &rest, 0);
        const unsigned long ms = strtoul(rest, nullptr, 0);
        const std::string frame = DismFrame(percent);
        Write(frame.substr(0, at));
        Sleep(static_cast<DWORD>(ms));
        Write(frame.substr(std::min<size_t>(at, frame.size())));
    } else if (command == "pid") {
        Write("pid=" + std::to_string(GetCurrentProcessId()) + "\r\n");
    } else if (command == "stamp") {
        // The performance counter is one clock for all processes: the reader can tell how long a piece took.
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        Write("stamp=" + std::to_string(now.QuadPart) + "\r\n");
    } else if (command == "sfcreport") {
        // sfcreport [clean|repaired|english]: the whole report in one write.
        std::string whole;
        for (const std::wstring& part : SfcReport(argument)) { whole += Utf16Bytes(part); }
        Write(whole);
    } else if (command == "sfcstream") {
        // sfcstream <ms> [kind]: each line and progress frame written as it is printed, over ms.
        char* rest = nullptr;
        const unsigned long ms = strtoul(argument.c_str(), &rest, 0);
        const std::vector<std::wstring> parts = SfcReport(Trimmed(rest));
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) { Sleep(static_cast<DWORD>(ms / (parts.size() - 1))); }
            Write(Utf16Bytes(parts[i]));
        }
    } else if (command == "sfcblocks") {
        // sfcblocks <ms> [kind]: the report in the C runtime's 4 KiB blocks, each written when full, the
        // rest at the end, spread over ms.
        char* rest = nullptr;
        const unsigned long ms = strtoul(argument.c_str(), &rest, 0);
        std::string whole;
        for (const std::wstring& part : SfcReport(Trimmed(rest))) { whole += Utf16Bytes(part); }
        const size_t blocks = (whole.size() + kRuntimeBlock - 1) / kRuntimeBlock;
        for (size_t k = 0; k < blocks; ++k) {
            Sleep(static_cast<DWORD>(ms / blocks));
            Write(whole.substr(k * kRuntimeBlock, kRuntimeBlock));
        }
    } else if (command == "wait") {
        Sleep(static_cast<DWORD>(strtoul(argument.c_str(), nullptr, 0)));
    } else if (command == "hang") {
        Sleep(INFINITE);
    } else if (command == "busy") {
        SpinFor(static_cast<DWORD>(strtoul(argument.c_str(), nullptr, 0)));
    } else if (command == "timeout") {
        exitCode = RunTimeout();
    } else if (command == "exit") {
        exitCode = static_cast<unsigned>(strtoul(argument.c_str(), nullptr, 0));
        return false;
    } else if (command == "builtin") {
        std::string script = fakes::BuiltinScenario(argument);
        if (m_depth < 4 && !script.empty()) {
            ++m_depth;
            exitCode = Play(script);
            --m_depth;
        }
        return false;
    } else {
        fprintf(stderr, "rzfake: unknown step '%s'\n", command.c_str());
    }
    return true;
}

void CFakePlayer::Write(const std::string& bytes) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // One WriteFile per piece: the reader of the pipe sees it whole.
    DWORD written = 0;
    size_t done = 0;
    while (done < bytes.size()) {
        if (!WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                       nullptr)) {
            ExitProcess(2);
        }
        done += written;
    }
}

// %HOST% is the first argument that is not a switch (ping's target).
std::string CFakePlayer::Expand(const std::string& text) const {
    std::string host = "www.baidu.com";
    for (const std::wstring& argument : m_arguments) {
        if (!argument.empty() && argument[0] != L'-' && argument[0] != L'/') {
            host.assign(argument.begin(), argument.end());
            break;
        }
    }
    std::string out = text;
    for (size_t at = out.find("%HOST%"); at != std::string::npos; at = out.find("%HOST%", at + host.size())) {
        out.replace(at, 6, host);
    }
    return out;
}

// DISM's progress frame as a zh-CN capture shows it: 58 columns between the brackets, floor(p × 58 / 100) "="
// signs, the number starting at column 27 (26 for "100.0%"), so that a blank stands before small numbers and
// "=" before 62.3 or 100.0. The line goes on: the success text follows the bar on it.
std::string CFakePlayer::DismFrame(double percent) const {
    char number[16];
    snprintf(number, sizeof number, "%.1f%%", percent);
    std::string bar(58, ' ');
    const int done = std::min(58, std::max(0, static_cast<int>(percent * 58.0 / 100.0 + 1e-9)));
    for (int i = 0; i < done; ++i) { bar[i] = '='; }
    const std::string text = number;
    bar.replace(text.size() >= 6 ? 26 : 27, text.size(), text);
    return "\r[" + bar + "]";
}

// sfc's report as it writes it into a pipe (UTF-16LE): the opening lines, one unpadded frame per percent
// after a bare CR, the verdict; lines end CR CR LF. The Chinese opening, frames and the verdicts
// "未找到任何完整性 冲突" and "成功修复" are confirmed by captured runs, the Chinese "unrepaired" and "could
// not perform" wordings are not (written as they most likely read). The English verdicts are confirmed; the
// English report as a whole (a system in English, about 5 800 bytes) is built the same way.
std::vector<std::wstring> CFakePlayer::SfcReport(const std::string& kind) const {
    const bool english = kind.rfind("english", 0) == 0;
    std::vector<std::wstring> parts;
    parts.push_back(english ? L"\r\nBeginning system scan.  This process will take some time.\r\r\n\r\r\n"
                            : L"\r\n开始系统扫描。此过程将需要一些时间。\r\r\n\r\r\n");
    parts.push_back(english ? L"Beginning verification phase of system scan.\r\r\n"
                            : L"开始系统扫描的验证阶段。\r\r\n");
    for (int i = 0; i <= 100; ++i) {
        parts.push_back(english ? L"\rVerification " + std::to_wstring(i) + L"% complete."
                                : L"\r验证 " + std::to_wstring(i) + L"% 已完成。");
    }
    std::wstring result = L"Windows 资源保护未找到任何完整性冲突。";
    if (kind == "repaired") { result = L"Windows 资源保护找到了损坏文件并成功修复了它们。"; }
    if (kind == "unrepaired") { result = L"Windows 资源保护找到了损坏文件，但无法修复其中某些文件。"; }
    if (kind == "not-performed") { result = L"Windows 资源保护无法执行请求的操作。"; }
    if (english) { result = L"Windows Resource Protection did not find any integrity violations."; }
    if (kind == "english-unrepaired") {
        result = L"Windows Resource Protection found corrupt files but was unable to fix some of them.";
    }
    std::wstring log;
    if (kind == "repaired" || kind == "unrepaired") {
        log = L"\r\r\n详细信息包含在 CBS.Log windir\\Logs\\CBS\\CBS.log 中。";
    } else if (kind == "english-unrepaired") {
        log = L"\r\r\nDetails are included in the CBS.Log windir\\Logs\\CBS\\CBS.log.";
    }
    parts.push_back(L"\r\r\n\r\r\n" + result + log + L"\r\r\n");
    return parts;
}

// timeout /t N [/nobreak]: waits N seconds.
unsigned CFakePlayer::RunTimeout() {
    long seconds = -2;
    for (size_t i = 0; i + 1 < m_arguments.size(); ++i) {
        if (_wcsicmp(m_arguments[i].c_str(), L"/t") == 0 || _wcsicmp(m_arguments[i].c_str(), L"-t") == 0) {
            seconds = wcstol(m_arguments[i + 1].c_str(), nullptr, 10);
        }
    }
    if (seconds < -1) {
        Write(ToGbk(L"错误: 语法无效。键入 \"TIMEOUT /?\" 了解用法。\r\n"));
        return 1;
    }
    Write(ToGbk(L"\r\n等待 " + std::to_wstring(seconds) + L" 秒，按 CTRL+C 退出 ...\r\n"));
    Sleep(seconds < 0 ? INFINITE : static_cast<DWORD>(seconds) * 1000);
    return 0;
}
