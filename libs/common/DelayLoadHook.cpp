// The loader hook of a module's delay-loaded imports (cmake/DelayLoad.cmake): the program's (GDI+, the shell,
// OLE) and the feedback library's (the shell, OLE, the web clients) are loaded at their first use, and then
// from the system folder only, never from the program's own folder or the current one, which someone else may
// have written. The hook is a variable of each module's own delay-load code, so every such module links this.
#include <windows.h>
#include <delayimp.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

FARPROC WINAPI LoadFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary) { return nullptr; }
    HMODULE module = ::LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A system without the search flags refuses it as invalid. Returning nothing would let the loader search
    // the program's folder first: the full path in the system folder instead.
    if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER) {
        char path[MAX_PATH + 32] = {};
        const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
        if (length > 0 && length < MAX_PATH && ::lstrlenA(info->szDll) < 30) {
            ::lstrcatA(path, "\\");
            ::lstrcatA(path, info->szDll);
            module = ::LoadLibraryA(path);
        }
    }
    // Still nothing: the loader makes its own attempt, which the program's restricted DLL search
    // (process/DllSearch.cpp) keeps to the system folder wherever the system has the search flags.
    return reinterpret_cast<FARPROC>(module);
}

// Set during static initialisation, before any code of the program can call a delay-loaded function.
const struct HookInstaller {
    HookInstaller() { __pfnDliNotifyHook2 = &LoadFromSystemFolder; }
} g_hookInstaller;

}  // namespace
