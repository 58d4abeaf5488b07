// Screenshots taken from inside Wine show what is on the virtual screen at a window's rectangle.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "tests/windriver/BenchDialogIds.h"
#include "tests/windriver/BenchPaths.h"
#include "tools/windriver/ChildProcess.h"
#include "tools/windriver/Screenshot.h"
#include "tools/windriver/SystemClock.h"
#include "tools/windriver/Waiter.h"
#include "tools/windriver/WindowFinder.h"

using namespace windriver;

namespace {

class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

std::wstring TempPng(const wchar_t* name) {
    wchar_t dir[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

TEST(ScreenshotE2E, CapturesTheClientAreaOfAWindow) {
    SystemClock clock;
    ChildProcess program;
    // Away from the middle of the screen and topmost, so windows of tests running alongside stay clear.
    ASSERT_TRUE(program.Start(bench::BenchDialogCommand(L"--pos 820,640 --topmost")));
    Window dialog;
    ASSERT_TRUE(Waiter(clock).Until(
        [&] {
            return static_cast<bool>(dialog =
                                         WindowFinder::DialogWithItem(program.Id(), IDC_BENCH_START, false));
        },
        30000));
    const RECT client = dialog.ClientScreenRect();
    const std::wstring path = TempPng(L"bench-screenshot.png");
    GdiplusSession gdiplus;
    // Painting follows showing, later still on a busy machine: shoot until the dialog has painted.
    std::string error;
    UINT width = 0, height = 0;
    Gdiplus::Color pixel;
    const bool painted = Waiter(clock, 200)
                             .Until(
                                 [&] {
                                     error.clear();
                                     if (!Screenshot(clock).Take(client, path, 20000, error)) {
                                         return false;
                                     }
                                     Gdiplus::Bitmap png(path.c_str());
                                     if (png.GetLastStatus() != Gdiplus::Ok) { return false; }
                                     width = png.GetWidth();
                                     height = png.GetHeight();
                                     // The dialog's own background colour, near the bottom-right corner where
                                     // no control is.
                                     png.GetPixel(width - 8, height - 8, &pixel);
                                     return RGB(pixel.GetR(), pixel.GetG(), pixel.GetB()) ==
                                            static_cast<COLORREF>(BENCH_BACKGROUND_RGB);
                                 },
                                 30000);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(static_cast<LONG>(width), client.right - client.left);
    EXPECT_EQ(static_cast<LONG>(height), client.bottom - client.top);
    EXPECT_TRUE(painted) << "r=" << int(pixel.GetR()) << " g=" << int(pixel.GetG())
                         << " b=" << int(pixel.GetB());
    ::DeleteFileW(path.c_str());
}

TEST(ScreenshotE2E, RefusesAnEmptyRectangle) {
    SystemClock clock;
    std::string error;
    EXPECT_FALSE(Screenshot(clock).Take(RECT{10, 10, 10, 50}, TempPng(L"bench-empty.png"), 2000, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
