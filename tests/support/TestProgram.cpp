/*
 * Looks up the running program's path through the module API and the screen's vertical dpi through
 * a briefly held screen DC.
 */
#include "tests/support/TestProgram.h"

#include <windows.h>

namespace test_support {

std::wstring ExePath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring ExeFolder() {
    const std::wstring path = ExePath();
    // Cuts before the last backslash: C:\t\a.exe gives C:\t.
    return path.substr(0, path.find_last_of(L'\\'));
}

int ScreenDpi() {
    HDC screen = ::GetDC(nullptr);
    if (!screen) { return 0; }
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace test_support
