// The loader hook of a module's delay-loaded imports (cmake/DelayLoad.cmake): the program's (GDI+, the shell,
// OLE) and the feedback library's (the shell, OLE, the web clients) are loaded at their first use, and then
// from the system folder only, never from the program's own folder or the current one, which someone else may
// have written. Each module that delay-loads has its own hook: this file is compiled into each of them.
#include <windows.h>
#include <delayimp.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

FARPROC WINAPI LoadFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary) return nullptr;
    // Nothing (a system without the search flag) lets the loader go on with its own LoadLibrary.
    return reinterpret_cast<FARPROC>(::LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

// Set during static initialisation, before any code of the program can call a delay-loaded function.
const struct HookInstaller {
    HookInstaller() { __pfnDliNotifyHook2 = &LoadFromSystemFolder; }
} g_hookInstaller;

}  // namespace
