/*
 * Saves a screen rectangle as a picture by starting a Unix shell script as a child process and
 * polling for the status file it leaves. Take first checks everything the script needs, then
 * removes the results of an earlier run, starts the script and waits. Paths exist in two forms
 * here: the script gets Unix paths, while the Windows file calls need DOS paths, and UnixPath and
 * DosPath convert between them through functions looked up at run time.
 */
#include "tools/windriver/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "libs/common/CUniqueHandle.h"
#include "tools/windriver/ArgumentList.h"
#include "tools/windriver/OutputLine.h"
#include "tools/windriver/Waiter.h"

#ifndef RZ_SCREENSHOT_SCRIPT
#define RZ_SCREENSHOT_SCRIPT ""
#endif

namespace windriver {

namespace {
// Exported by Wine's kernel32 only.
using UnixNameFn = char*(__cdecl*)(const wchar_t*);
using DosNameFn = wchar_t*(__cdecl*)(const char*);

std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Reads at most 63 bytes, which is plenty for a status number. False means the file cannot be
// opened or read, which the wait in Take treats as not finished yet.
bool ReadSmallFile(const std::wstring& path, std::string& content) {
    CUniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    if (!file) { return false; }
    char buffer[64] = {};
    DWORD read = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer - 1, &read, nullptr)) { return false; }
    content.assign(buffer, read);
    return true;
}
}  // namespace

std::string Screenshot::UnixPath(const std::wstring& path) {
    if (!path.empty() && path[0] == L'/') { return OutputLine::ToUtf8(path); }
    // Looked up at run time because a direct import would keep the program from loading on a
    // kernel32 without this export.
    auto toUnix = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!toUnix) { return {}; }
    char* unixName = toUnix(path.c_str());
    if (!unixName) { return {}; }
    // Copied before the release below: the name Wine returns lives on the process heap and belongs
    // to the caller.
    std::string result = unixName;
    ::HeapFree(::GetProcessHeap(), 0, unixName);
    return result;
}

std::wstring Screenshot::DosPath(const std::string& unixPath) {
    auto toDos = reinterpret_cast<DosNameFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    if (!toDos) { return {}; }
    wchar_t* dosName = toDos(unixPath.c_str());
    if (!dosName) { return {}; }
    std::wstring result = dosName;
    ::HeapFree(::GetProcessHeap(), 0, dosName);
    return result;
}

bool Screenshot::Take(const RECT& rect, const std::wstring& outPath, uint32_t timeoutMs, std::string& error) {
    const std::string display = Getenv("DISPLAY");
    std::string script = Getenv("RZ_SCREENSHOT_SCRIPT");
    // The environment variable wins over the path compiled in through the macro of the same name.
    if (script.empty()) { script = RZ_SCREENSHOT_SCRIPT; }
    const std::string out = UnixPath(outPath);
    const std::wstring shell = DosPath("/bin/bash");
    if (display.empty() || script.empty() || out.empty() || shell.empty()) {
        error = "screenshots need Wine, DISPLAY and the screenshot script";
        return false;
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        error = "empty rectangle";
        return false;
    }

    // Wine hands the Unix program no process handle to wait on: the script writes its status to a file.
    const std::wstring statusDos = DosPath(out + ".status");
    // Both files are deleted before the start. A status file left by an earlier run would end the
    // wait at once, and an old picture could pass for the new one.
    const std::wstring outDos = DosPath(out);
    ::DeleteFileW(statusDos.c_str());
    ::DeleteFileW(outDos.c_str());
    ::SetEnvironmentVariableW(L"RZ_SCREENSHOT_STATUS", OutputLine::FromUtf8(out + ".status").c_str());

    std::vector<std::wstring> args = {shell, OutputLine::FromUtf8(script), OutputLine::FromUtf8(display),
                                      OutputLine::FromUtf8(out)};
    // The script takes a position and a size, not two corners: the rectangle 100,50,740,530 is
    // passed as 100 50 640 480.
    for (long v : {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}) {
        args.push_back(std::to_wstring(v));
    }
    std::wstring line = ArgumentList::Join(args);
    // CreateProcessW may write to its command line, so it gets a terminated, writable copy.
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // With a null environment block the child takes over the driver's own environment. The status
    // variable must therefore be set before this call, and can be removed right after it.
    const BOOL started = ::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                          nullptr, nullptr, &startup, &info);
    ::SetEnvironmentVariableW(L"RZ_SCREENSHOT_STATUS", nullptr);
    if (!started) {
        error = "cannot start the screenshot script (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    CUniqueHandle process(info.hProcess);
    CUniqueHandle thread(info.hThread);

    std::string status;
    // The lambda fills status on the poll that succeeds, so its content is valid only after Until
    // has returned true.
    if (!Waiter(m_clock, 20).Until([&] { return ReadSmallFile(statusDos, status); }, timeoutMs)) {
        error = "the screenshot script did not finish in time";
        return false;
    }
    ::DeleteFileW(statusDos.c_str());
    if (std::atoi(status.c_str()) != 0) {
        error = "the screenshot script failed with status " + std::to_string(std::atoi(status.c_str()));
        return false;
    }
    return true;
}

}  // namespace windriver
