// The loader hook of delay-loaded imports, as the program and the feedback library install it: a DLL comes
// from the system folder or not at all, never from the folder of the program that asks for it.
#include <gtest/gtest.h>
#include <windows.h>
#include <delayimp.h>

#include <string>

namespace {

std::wstring FolderOf(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring full(path, length);
    return full.substr(0, full.find_last_of(L'\\'));
}

HMODULE HookLoad(const char* dll) {
    DelayLoadInfo info{};
    info.cb = sizeof info;
    info.szDll = dll;
    return reinterpret_cast<HMODULE>(__pfnDliNotifyHook2(dliNotePreLoadLibrary, &info));
}

TEST(DelayLoadHook, LoadsSystemDllsFromTheSystemFolderOnly) {
    ASSERT_NE(nullptr, __pfnDliNotifyHook2) << "linking the hook installs it";
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);

    const HMODULE winhttp = HookLoad("winhttp.dll");
    ASSERT_NE(nullptr, winhttp);
    EXPECT_EQ(0, _wcsicmp(system, FolderOf(winhttp).c_str()));

    // object_counter.dll lies beside this program (bin/) and nowhere in the system folder: a hook that let
    // the loader search the program's folder would load it.
    ASSERT_EQ(nullptr, ::GetModuleHandleW(L"object_counter.dll"));
    const std::wstring beside = FolderOf(nullptr) + L"\\object_counter.dll";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(beside.c_str())) << "the test needs it beside";
    EXPECT_EQ(nullptr, HookLoad("object_counter.dll"));
    EXPECT_EQ(nullptr, ::GetModuleHandleW(L"object_counter.dll"));
}

TEST(DelayLoadHook, LeavesEveryOtherNotificationToTheLoader) {
    DelayLoadInfo info{};
    info.cb = sizeof info;
    info.szDll = "winhttp.dll";
    for (unsigned notification : {dliStartProcessing, dliNotePreGetProcAddress, dliNoteEndProcessing}) {
        EXPECT_EQ(nullptr, __pfnDliNotifyHook2(notification, &info)) << notification;
    }
}

}  // namespace
