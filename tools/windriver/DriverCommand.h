#pragma once
// DriverCommand: one command of the test driver as parsed from its arguments (or from a session line).
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace windriver {

// Exit statuses of the driver, also reported per command in a session.
enum DriverStatus : int { kOk = 0, kNotFound = 1, kUsage = 2, kRefused = 3, kFailed = 4 };

class DriverCommand {
public:
    std::wstring verb;
    std::optional<DWORD> pid;
    std::wstring exe;
    std::optional<uint64_t> hwnd;
    std::optional<int> item;
    std::optional<uint64_t> relativeTo;
    std::optional<uint32_t> timeoutMs;
    std::wstring state;                 // wait: visible hidden enabled disabled exists gone
    std::optional<std::wstring> text;   // wait: until the text is exactly this
    std::optional<RECT> rect;           // screenshot: a screen rectangle instead of a window
    std::wstring out;                   // screenshot: the PNG to write
    std::wstring workDir;               // start
    std::vector<std::wstring> program;  // start: program and its arguments
    bool all = false;                   // list: hidden windows too; wait-window: a hidden dialog will do
    bool notify = false;                // click: WM_COMMAND to the parent instead of BM_CLICK
    std::wstring key;                   // key: enter escape tab space
    bool here = false;                  // key: to the window given, not to its thread's focus window
    bool client = false;                // screenshot: the client area only
    bool inheritOutput = false;         // start: the program writes to the driver's own output

    std::string error;  // set when the arguments are not a valid command

    // `args` without the program name. Validates per verb; `error` names the first problem. In a session
    // the target may be left out: the last program started and the last window found are meant.
    static DriverCommand Parse(const std::vector<std::wstring>& args, bool inSession = false);
    bool IsValid() const { return error.empty(); }
    uint32_t TimeoutOr(uint32_t fallback) const { return timeoutMs.value_or(fallback); }

    static const char* Usage();
};

}  // namespace windriver
