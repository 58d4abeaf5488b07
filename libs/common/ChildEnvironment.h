#pragma once
// The environment block for a command interpreter we start: this process's environment with
// NoDefaultCurrentDirectoryInExePath set, so that a bare command name is never looked for in the current
// folder, only on the path. Sorted, as Windows keeps environment blocks. And the system's folders such an
// interpreter is started from and in, as the system reports them (never as a variable names them).
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<wchar_t> ChildEnvironmentBlock() {
    static const std::wstring kNoCurrentFolder = L"NoDefaultCurrentDirectoryInExePath";
    std::vector<std::wstring> entries;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            std::wstring text(entry);
            const bool same = text.size() > kNoCurrentFolder.size() &&
                              text[kNoCurrentFolder.size()] == L'=' &&
                              _wcsnicmp(text.c_str(), kNoCurrentFolder.c_str(), kNoCurrentFolder.size()) == 0;
            if (!same) { entries.push_back(std::move(text)); }
        }
        ::FreeEnvironmentStringsW(block);
    }
    entries.push_back(kNoCurrentFolder + L"=1");
    std::stable_sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    });
    std::vector<wchar_t> result;
    for (const std::wstring& entry : entries) {
        result.insert(result.end(), entry.begin(), entry.end());
        result.push_back(L'\0');
    }
    result.push_back(L'\0');
    return result;
}

// A folder as GetSystemWindowsDirectoryW or GetSystemDirectoryW reports it, or empty when it cannot be read
// whole (a cut path would name another folder).
inline std::wstring ReportedFolder(UINT(WINAPI* get)(LPWSTR, UINT)) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = get(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

inline std::wstring ReportedWindowsFolder() { return ReportedFolder(&::GetSystemWindowsDirectoryW); }
inline std::wstring ReportedSystemFolder() { return ReportedFolder(&::GetSystemDirectoryW); }

// The Windows folder: only administrators may write to it, and it holds none of the commands we start by
// bare name, so it is the current folder of every command interpreter we start.
inline std::wstring WindowsFolder() {
    std::wstring folder = ReportedWindowsFolder();
    return folder.empty() ? std::wstring(L"C:\\Windows") : folder;
}
