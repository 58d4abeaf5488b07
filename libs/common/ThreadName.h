#pragma once
// Names the calling thread for debuggers and system tools. SetThreadDescription exists from Windows 10 1607
// on and is looked up at run time: on older systems the thread simply stays unnamed.
#include <windows.h>

inline void NameCurrentThread(const wchar_t* name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (set != nullptr) { set(::GetCurrentThread(), name); }
}
