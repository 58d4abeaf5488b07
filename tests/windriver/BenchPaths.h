#pragma once
// Where the bench's e2e tests find the programs they start: beside the test program itself.
#include <windows.h>

#include <string>

namespace bench {

inline std::wstring BinDir() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir = path;
    return dir.substr(0, dir.find_last_of(L"\\/"));
}

inline std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

inline std::wstring BenchDialogCommand(const std::wstring& args = L"") {
    return Quoted(BinDir() + L"\\bench_dialog.exe") + (args.empty() ? L"" : L" " + args);
}

}  // namespace bench
