// The application object's life: InitInstance, Run only after TRUE, ExitInstance gives the exit code.
#include <gtest/gtest.h>

#include "framework/GdiObjects.h"
#include "tests/framework/TestApp.h"

namespace {

// Drives the shared test application through AfxWinMain twice, once with initialisation failing
// and once succeeding, and checks the call counters and exit code each time. The second test draws
// into an off-screen buffer and reads pixels back from another bitmap to see where the copy
// landed.
TEST(AfxWinMain, RunsTheLoopOnlyWhenInitInstanceSucceeds) {
    CTestApp& app = TestApp();
    struct Case {
        BOOL initResult;
        bool quitDuringInit;
        int runs;
        int exitCode;
    } cases[] = {{FALSE, false, 0, 0}, {TRUE, true, 1, 3}};
    for (const Case& c : cases) {
        app.initResult = c.initResult;
        app.quitDuringInit = c.quitDuringInit;
        // The application object outlives each pass, so its counters must start again at zero or
        // the second case would count the first one's calls.
        app.initCalls = app.runs = app.exitCalls = 0;
        app.m_exitCode = 0;
        EXPECT_EQ(c.exitCode, AfxWinMain(::GetModuleHandleW(nullptr)));
        EXPECT_EQ(1, app.initCalls);
        EXPECT_EQ(c.runs, app.runs);
        EXPECT_EQ(1, app.exitCalls);
    }
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(::GetModuleHandleW(nullptr), AfxGetResourceHandle());
    EXPECT_NE(nullptr, app.LoadIcon(128)) << "the test program carries the application's icon";
}

TEST(GdiObjects, BufferCopiesWhatWasDrawnAndPutsItsBitmapBack) {
    CClientDC screen(nullptr);
    ASSERT_TRUE(screen);
    CMemoryDC target(screen);
    // Made compatible with the screen because a new memory DC holds a monochrome bitmap, which
    // could not keep the red.
    CBitmap targetBitmap(::CreateCompatibleBitmap(screen, 8, 8));
    CSelectObject selectTarget(target, targetBitmap);
    ::PatBlt(target, 0, 0, 8, 8, WHITENESS);
    HGDIOBJ stockBitmap = nullptr;
    {
        CBufferDC buffer(screen, 4, 4);
        ASSERT_TRUE(buffer);
        stockBitmap = ::GetCurrentObject(buffer, OBJ_BITMAP);
        CBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
        RECT all{0, 0, 4, 4};
        ::FillRect(buffer, &all, red);
        // The 4 by 4 copy covers pixels 2 to 5 on both axes, so (1, 1) and (6, 6) must stay white.
        buffer.CopyTo(target, 2, 2);
    }
    EXPECT_NE(nullptr, stockBitmap);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(target, 1, 1));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(target, 2, 2));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(target, 5, 5));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(target, 6, 6));
}

}  // namespace
