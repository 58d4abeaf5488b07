/*
 * Finds windows by process id and process ids by program name, working from the system's own
 * enumerations. TopLevel collects the windows of one process, and DialogWithItem searches that
 * list in order for the first window holding the item. Nothing is cached, so each call sees the
 * windows or processes present at that time.
 */
#include "tools/windriver/WindowFinder.h"

#include <tlhelp32.h>

#include "libs/common/CUniqueHandle.h"

namespace windriver {

namespace {
bool IsInputMethodWindow(const Window& window) {
    const std::wstring name = window.ClassName();
    return name == L"IME" || name == L"MSCTFIME UI";
}

struct TopLevelSearch {
    DWORD pid;
    bool includeHidden;
    std::vector<Window> found;
};

// A named CALLBACK function: on i686 a lambda does not convert to the stdcall WNDENUMPROC.
BOOL CALLBACK CollectTopLevelProc(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    Window window(hwnd);
    // Input-method windows are dropped even when hidden windows are asked for.
    if (window.ProcessId() != search->pid || IsInputMethodWindow(window)) { return TRUE; }
    if (search->includeHidden || window.IsVisible()) { search->found.push_back(window); }
    return TRUE;
}
}  // namespace

std::vector<Window> WindowFinder::TopLevel(DWORD pid, bool includeHidden) {
    TopLevelSearch search{pid, includeHidden, {}};
    ::EnumWindows(CollectTopLevelProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Window WindowFinder::DialogWithItem(DWORD pid, int itemId, bool includeHidden) {
    for (const Window& window : TopLevel(pid, includeHidden)) {
        // Item also looks at nested children, so the control need not sit directly in the window.
        if (window.Item(itemId)) { return window; }
    }
    return {};
}

std::vector<DWORD> WindowFinder::ProcessesNamed(const std::wstring& exeName) {
    std::vector<DWORD> pids;
    CUniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) { return pids; }
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (::lstrcmpiW(entry.szExeFile, exeName.c_str()) == 0) { pids.push_back(entry.th32ProcessID); }
    }
    return pids;
}

}  // namespace windriver
