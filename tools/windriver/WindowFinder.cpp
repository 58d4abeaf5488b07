#include "tools/windriver/WindowFinder.h"

#include <tlhelp32.h>

#include "framework/Handle.h"

namespace windriver {

namespace {
bool IsInputMethodWindow(const Window& window) {
    const std::wstring name = window.ClassName();
    return name == L"IME" || name == L"MSCTFIME UI";
}
}  // namespace

std::vector<Window> WindowFinder::TopLevel(DWORD pid, bool includeHidden) {
    struct Search {
        DWORD pid;
        bool includeHidden;
        std::vector<Window> found;
    } search{pid, includeHidden, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            Window window(hwnd);
            if (window.ProcessId() != s->pid || IsInputMethodWindow(window)) return TRUE;
            if (s->includeHidden || window.IsVisible()) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Window WindowFinder::DialogWithItem(DWORD pid, int itemId, bool includeHidden) {
    for (const Window& window : TopLevel(pid, includeHidden)) {
        if (window.Item(itemId)) return window;
    }
    return {};
}

std::vector<DWORD> WindowFinder::ProcessesNamed(const std::wstring& exeName) {
    std::vector<DWORD> pids;
    CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return pids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (::lstrcmpiW(entry.szExeFile, exeName.c_str()) == 0) pids.push_back(entry.th32ProcessID);
    }
    return pids;
}

}  // namespace windriver
