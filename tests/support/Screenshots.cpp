/*
 * Photographs a window from the screen into the folder RZ_SCREENS_DIR names and, when
 * RZ_SCREENS_TEXTS is set, writes a list of the texts drawn there. SaveScreenshot gathers its
 * failures in one string instead of stopping at the first, so a failed picture does not keep the
 * list from being written.
 */
#include "tests/support/Screenshots.h"

#include <cstdlib>
#include <vector>

#include "framework/CRect.h"
#include "tests/support/TestProgram.h"
#include "tools/windriver/Screenshot.h"
#include "tools/windriver/SystemClock.h"

namespace test_support {

namespace {
// Room around the frame so that its whole shadow shows over the window behind it.
constexpr int kMargin = 16;
}  // namespace

std::wstring ScreensDir() {
    const char* dir = std::getenv("RZ_SCREENS_DIR");
    if (!dir || !*dir) { return {}; }
    const std::string path(dir);
    return std::wstring(path.begin(), path.end());
}

std::wstring DpiPictureSuffix() { return L"-" + std::to_wstring(ScreenDpi()) + L".png"; }

HWND CreateBackdrop(const wchar_t* className, HBRUSH brush, const RECT& where) {
    WNDCLASSW windowClass{};
    // The default procedure erases the window with the class brush, so the backdrop needs no
    // painting code.
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hbrBackground = brush;
    windowClass.lpszClassName = className;
    ::RegisterClassW(&windowClass);
    // Registering a class name again fails and changes nothing; the window is then made from the
    // class already there, with the brush of the first call.
    return ::CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE, where.left, where.top,
                             where.right - where.left, where.bottom - where.top, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
}

std::string SaveScreenshot(HWND frame, HWND content, const std::wstring& file, DWORD settleMs,
                           const std::function<void(windriver::DrawnText&)>& adjust) {
    ::Sleep(settleMs);
    // The area taken is the frame grown by kMargin on each side: a frame at 100,100,300,200 gives
    // 84,84,316,216.
    CRect rect;
    ::GetWindowRect(frame, &rect);
    ::InflateRect(&rect, kMargin, kMargin);
    windriver::SystemClock clock;
    std::string error, failure;
    const std::wstring path = ScreensDir() + L"/" + file;
    if (!windriver::Screenshot(clock).Take(rect, path, 20000, error)) { failure = "no picture: " + error; }
    if (std::getenv("RZ_SCREENS_TEXTS")) {
        using windriver::DrawnTexts;
        std::vector<windriver::DrawnText> texts = DrawnTexts::Collect({frame, content}, rect);
        if (adjust) {
            for (windriver::DrawnText& text : texts) { adjust(text); }
        }
        if (!DrawnTexts::Write(texts, path + L".texts")) { failure += " no list of the drawn texts"; }
    }
    return failure;
}

}  // namespace test_support
