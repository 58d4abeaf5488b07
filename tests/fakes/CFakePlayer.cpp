#include "tests/fakes/CFakePlayer.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fakes/FakeBuiltins.h"

namespace {

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// GBK (code page 936) whatever the console's code page is: that is what the real tools write on the systems
// the program serves.
std::string ToGbk(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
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

void SpinFor(DWORD milliseconds) {
    ULONGLONG end = GetTickCount64() + milliseconds;
    volatile unsigned sink = 0;
    while (GetTickCount64() < end) {
        for (int i = 0; i < 100000; ++i) {
            sink = sink + i;
        }
    }
}

}  // namespace

CFakePlayer::CFakePlayer(std::vector<std::wstring> arguments) : m_arguments(std::move(arguments)) {}

unsigned CFakePlayer::Play(const std::string& script) {
    unsigned exitCode = 0;
    size_t pos = 0;
    while (pos < script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string::npos) {
            end = script.size();
        }
        std::string line = script.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line[start] == ';') {
            continue;
        }
        line.erase(0, start);
        size_t blank = line.find(' ');
        std::string command = line.substr(0, blank);
        std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (!Step(command, argument, exitCode)) {
            break;
        }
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
        if (chunk == 0) {
            chunk = 4096;
        }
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
    } else if (command == "pid") {
        Write("pid=" + std::to_string(GetCurrentProcessId()) + "\r\n");
    } else if (command == "stamp") {
        // The performance counter is one clock for all processes: the reader can tell how long a piece took.
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        Write("stamp=" + std::to_string(now.QuadPart) + "\r\n");
    } else if (command == "sfcreport") {
        Write(Utf16Bytes(SfcReport()));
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

// DISM's progress frame: 58 columns between brackets, the percentage centred, '=' for the part done.
std::string CFakePlayer::DismFrame(double percent) const {
    char number[16];
    snprintf(number, sizeof number, "%.1f%%", percent);
    std::string bar(58, ' ');
    int done = percent >= 100.0 ? 58 : static_cast<int>(percent * 27.0 / 100.0 + 0.5);
    for (int i = 0; i < done; ++i) {
        bar[i] = '=';
    }
    std::string text = number;
    bar.replace(32 - text.size(), text.size(), text);
    return "\r[" + bar + "]" + (percent >= 100.0 ? "\r\n" : "");
}

std::wstring CFakePlayer::SfcReport() const {
    std::wstring report = L"\r\n开始系统扫描。此过程将需要一些时间。\r\n\r\n开始系统扫描的验证阶段。\r\n";
    for (int i = 0; i <= 100; ++i) {
        // Each frame is padded with blanks to blot out a longer earlier one, as on a console.
        std::wstring frame = L"\r验证 " + std::to_wstring(i) + L"% 已完成。";
        frame.resize(18, L' ');
        report += frame;
    }
    report += L"\r\n\r\nWindows 资源保护未找到任何完整性冲突。\r\n";
    return report;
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
