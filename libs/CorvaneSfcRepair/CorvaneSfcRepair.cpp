// Entry points of CorvaneSfcRepair.dll. Each one catches everything: no exception leaves the library.
#include "libs/CorvaneSfcRepair/CorvaneSfcRepair.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "libs/CorvaneSfcRepair/CConsoleSession.h"
#include "libs/CorvaneSfcRepair/CCpuSampler.h"
#include "libs/CorvaneSfcRepair/CSessionTable.h"
#include "libs/common/CUniqueHandle.h"
#include "libs/common/TextCodec.h"
#include "libs/common/Trace.h"

namespace {

// Long enough to see a busy servicing process, short enough for a monitor step.
constexpr DWORD kCpuSampleMs = 500;

std::shared_ptr<CConsoleSession> FindSession(uint32_t console) {
    return console == 0 ? nullptr : CSessionTable::Instance().Find(console);
}

// 1 when the console's session exists and `step` succeeds on it; 0 when it does not, and when anything
// throws.
template <typename Step>
int OnSession(uint32_t console, Step step) {
    try {
        auto session = FindSession(console);
        return session && step(*session) ? 1 : 0;
    } catch (...) { return 0; }
}

// The product name in the system's ANSI code page; empty when it cannot be read.
std::string ProductName() {
    CUniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.Receive()) != ERROR_SUCCESS) {
        trace::Write(L"console library: Windows version key not opened, no system name");
        return {};
    }
    wchar_t value[512] = {};
    DWORD type = 0;
    DWORD size = sizeof value - sizeof(wchar_t);
    LSTATUS status =
        RegQueryValueExW(key.Get(), L"ProductName", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    key.Reset();
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        trace::Write(L"console library: product name not read, status ", status, L", type ", type);
        return {};
    }
    std::wstring wide(value, wcsnlen(value, size / sizeof(wchar_t)));
    return ToNarrow(wide, CP_ACP);
}

// The name the program knows Windows 7 by. ProductName does not say it: a real Windows 7 writes "Windows 7
// Ultimate", "Windows 7 Professional", ... there.
constexpr char kWindows7Name[] = "Microsoft Windows 7";

// Windows 7 is version 6.1 on a workstation (6.1 on a server is Windows Server 2008 R2). The version comes
// from RtlGetVersion, which a program's manifest cannot change, unlike GetVersionEx's answer.
bool IsWindows7() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) { return false; }
    auto rtlGetVersion =
        reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (!rtlGetVersion) { return false; }
    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (rtlGetVersion(&version) != 0) {
        trace::Write(L"console library: RtlGetVersion failed");
        return false;
    }
    return version.dwMajorVersion == 6 && version.dwMinorVersion == 1 &&
           version.wProductType == VER_NT_WORKSTATION;
}

// "Microsoft Windows 7" on Windows 7 whatever its ProductName says; elsewhere the product name.
std::string SystemName() { return IsWindows7() ? std::string(kWindows7Name) : ProductName(); }

}  // namespace

extern "C" {

uint32_t __cdecl sfc_Repair_Open(void) {
    try {
        auto session = CConsoleSession::Create();
        if (!session) { return 0; }
        uint32_t handle = CSessionTable::Instance().Add(session);
        if (handle == 0) { session->Close(); }
        return handle;
    } catch (...) { return 0; }
}

int __cdecl sfc_Repair_DataCallBack_Log(uint32_t console, SfcOutputCallback callback, void* context) {
    return OnSession(console, [&](CConsoleSession& session) {
        session.SetCallback(callback, context);
        return true;
    });
}

int __cdecl sfc_Repair_CmdSend(uint32_t console, const char* command, int lengthWithNul) {
    return OnSession(console, [&](CConsoleSession& session) {
        if (!command || lengthWithNul <= 1) { return false; }
        // The text ends at its NUL or at the length given, whichever comes first.
        const std::string text(command, strnlen(command, static_cast<size_t>(lengthWithNul)));
        return !text.empty() && session.Send(text);
    });
}

int __cdecl sfc_Repair_CmdClear(uint32_t console) {
    return OnSession(console, [](CConsoleSession& session) { return session.Clear(); });
}

int __cdecl sfc_Repair_Wow64DisableWow64Fs(uint32_t console) {
    return OnSession(console, [](CConsoleSession& session) { return session.UseNativeSystemFolder(true); });
}

int __cdecl sfc_Repair_Wow64RevertWow64Fs(uint32_t console) {
    return OnSession(console, [](CConsoleSession& session) { return session.UseNativeSystemFolder(false); });
}

unsigned char __cdecl sfc_Repair_GetProcessState(uint32_t console) {
    return OnSession(console, [](CConsoleSession& session) { return session.IsProcessAlive(); });
}

double __cdecl sfc_Repair_GetProcessCpuInfo(uint32_t console, const wchar_t* imageName) {
    try {
        if (!FindSession(console) || !imageName) { return 0.0; }
        return CCpuSampler::Sample(imageName, kCpuSampleMs);
    } catch (...) { return 0.0; }
}

int __cdecl sfc_Repair_GetSystemName(uint32_t console, char* buffer, int bufferSize) {
    try {
        if (!buffer || bufferSize <= 0) { return 0; }
        buffer[0] = '\0';
        if (!FindSession(console)) { return 0; }
        std::string name = SystemName();
        // A name cut short could pass for another system's: a buffer too small gets nothing.
        if (name.empty() || name.size() + 1 > static_cast<size_t>(bufferSize)) {
            trace::Write(L"console library: system name unknown or longer than the buffer of ", bufferSize);
            return 0;
        }
        memcpy(buffer, name.c_str(), name.size() + 1);
        return static_cast<int>(name.size());
    } catch (...) { return 0; }
}

int __cdecl sfc_Repair_Close(uint32_t console) {
    try {
        auto session = console == 0 ? nullptr : CSessionTable::Instance().Remove(console);
        return session && session->Close() ? 1 : 0;
    } catch (...) { return 0; }
}

}  // extern "C"
