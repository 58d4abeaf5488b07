#include "tests/support/DesktopShell.h"

#include <windows.h>
#include <exdisp.h>
#include <shlobj.h>

#include "tests/support/Wait.h"

namespace test_support {

namespace {

bool ShellNamesItsDesktop() {
    IShellWindows* windows = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  reinterpret_cast<void**>(&windows))))
        return false;
    VARIANT location;
    VARIANT root;
    ::VariantInit(&location);
    ::VariantInit(&root);
    long desktop = 0;
    IDispatch* found = nullptr;
    const bool named =
        windows->FindWindowSW(&location, &root, SWC_DESKTOP, &desktop, SWFO_NEEDDISPATCH, &found) == S_OK &&
        found;
    if (found) found->Release();
    windows->Release();
    return named && desktop != 0;
}

}  // namespace

bool WaitForDesktopShell(uint32_t timeoutMs) {
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool ready = WaitUntil(ShellNamesItsDesktop, timeoutMs, 250);
    if (SUCCEEDED(com)) ::CoUninitialize();
    return ready;
}

}  // namespace test_support
