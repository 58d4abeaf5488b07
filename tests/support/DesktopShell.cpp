#include "tests/support/DesktopShell.h"

#include <windows.h>
#include <exdisp.h>
#include <shlobj.h>

#include <cwchar>

#include "tests/support/Wait.h"

namespace test_support {

namespace {

bool ShellNamesItsDesktop() {
    IShellWindows* windows = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  reinterpret_cast<void**>(&windows)))) {
        return false;
    }
    VARIANT location;
    VARIANT root;
    ::VariantInit(&location);
    ::VariantInit(&root);
    long desktop = 0;
    IDispatch* found = nullptr;
    const bool named =
        windows->FindWindowSW(&location, &root, SWC_DESKTOP, &desktop, SWFO_NEEDDISPATCH, &found) == S_OK &&
        found;
    if (found) { found->Release(); }
    windows->Release();
    return named && desktop != 0;
}

// The key that redirects the class of the shell's window registry (CLSID_ShellWindows) to an unregistered
// one.
constexpr const wchar_t* kTreatAsKey =
    L"Software\\Classes\\CLSID\\{9BA05972-F6A8-11CF-A442-00A0C90A8F39}\\TreatAs";
constexpr const wchar_t* kNobodysClass = L"{5D0C7E7A-2B43-4C55-9F1E-7A0D2C6B3E91}";

}  // namespace

ShellAbsence::ShellAbsence() {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kTreatAsKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const DWORD bytes = static_cast<DWORD>((std::wcslen(kNobodysClass) + 1) * sizeof(wchar_t));
    const bool written =
        ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kNobodysClass), bytes) ==
        ERROR_SUCCESS;
    ::RegCloseKey(key);
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_active = written && !ShellNamesItsDesktop();
    if (SUCCEEDED(com)) { ::CoUninitialize(); }
}

ShellAbsence::~ShellAbsence() { ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTreatAsKey); }

bool WaitForDesktopShell(uint32_t timeoutMs) {
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool ready = WaitUntil(ShellNamesItsDesktop, timeoutMs, 250);
    if (SUCCEEDED(com)) { ::CoUninitialize(); }
    return ready;
}

}  // namespace test_support
