#include "process/DllSearch.h"

#include <windows.h>

namespace app {

void RestrictDllSearch() {
    // Looked up at run time: the function is missing on a Windows 7 without the update that brought it.
    using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<SetDefaultDirectories>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault != nullptr) { setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32); }
    // The current folder out of the DLL search and, for SearchPath, after the system's folders.
    ::SetDllDirectoryW(L"");
    ::SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
}

void* LoadOwnLibrary(const wchar_t* fullPath) {
    HMODULE module = ::LoadLibraryExW(fullPath, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A system without the LOAD_LIBRARY_SEARCH flags refuses them as invalid: the plain load by full path
    // is all it has.
    if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER) {
        module = ::LoadLibraryW(fullPath);
    }
    return module;
}

}  // namespace app
