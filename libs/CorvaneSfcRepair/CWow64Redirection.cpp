#include "libs/CorvaneSfcRepair/CWow64Redirection.h"

namespace {

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
using DisableFn = BOOL(WINAPI*)(PVOID*);
using RevertFn = BOOL(WINAPI*)(PVOID);

template <typename Fn>
Fn Kernel32Function(const char* name) {
    // A missing export gives null, which each caller tests first.
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

}  // namespace

bool CWow64Redirection::ProcessIsRedirected() {
#ifdef _WIN64
    return false;
#else
    auto isWow64 = Kernel32Function<IsWow64ProcessFn>("IsWow64Process");
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
#endif
}

CWow64Redirection::CWow64Redirection(bool wanted) {
    if (!ProcessIsRedirected()) {
        m_native = true;
        return;
    }
    if (!wanted) { return; }
    auto disable = Kernel32Function<DisableFn>("Wow64DisableWow64FsRedirection");
    m_disabled = disable && disable(&m_oldValue);
    m_native = m_disabled;
}

CWow64Redirection::~CWow64Redirection() {
    if (m_disabled) {
        if (auto revert = Kernel32Function<RevertFn>("Wow64RevertWow64FsRedirection")) { revert(m_oldValue); }
    }
}
