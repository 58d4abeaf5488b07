// Pictures of the main window and of its About box for the documentation, at the dpi of the prefix it runs
// in. Runs only when RZ_SCREENS_DIR names the folder to write them to (see tools/screens.sh); a compositor on
// the display keeps the shadow's alpha. With RZ_SCREENS_TEXTS set, the main window's picture gets a list of
// the texts its controls draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tools/windriver/DrawnTexts.h"
#include "tools/windriver/Screenshot.h"
#include "tools/windriver/SystemClock.h"

namespace {

using namespace e2e;

// Room around the frame so that its whole shadow shows.
constexpr int kMargin = 16;

TEST(Screens, MainWindow) {
    const char* dir = std::getenv("RZ_SCREENS_DIR");
    if (!dir || !*dir) { GTEST_SKIP() << "RZ_SCREENS_DIR is not set"; }
    Stage stage(L"screens");
    ASSERT_TRUE(stage.Prepare("[ping]\nbuiltin ping\n"));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));
    const HWND panel = program.AcceptAgreement(30000);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(panel, IDC_MAIN_LOCAL); }, 15000));
    ::Sleep(1500);
    const HWND frame = ::GetWindow(panel, GW_OWNER);
    const std::string folder(dir);
    const std::wstring prefix = std::wstring(folder.begin(), folder.end()) + L"/";
    const std::wstring suffix = L"-" + std::to_wstring(ScreenDpi()) + L".png";
    windriver::SystemClock clock;
    std::string error;
    RECT rect{};
    ::GetWindowRect(frame, &rect);
    ::InflateRect(&rect, kMargin, kMargin);
    EXPECT_TRUE(windriver::Screenshot(clock).Take(rect, prefix + L"main" + suffix, 20000, error)) << error;
    if (std::getenv("RZ_SCREENS_TEXTS")) {
        using windriver::DrawnTexts;
        EXPECT_TRUE(DrawnTexts::Write(DrawnTexts::Collect({frame, panel}, rect),
                                      prefix + L"main" + suffix + L".texts"));
    }

    // The About box of the system menu, over the main window.
    ::PostMessageW(frame, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    const HWND about = program.WaitDialog(IDOK, 10000);
    ASSERT_TRUE(about);
    ::Sleep(1000);
    ::GetWindowRect(about, &rect);
    ::InflateRect(&rect, kMargin, kMargin);
    EXPECT_TRUE(windriver::Screenshot(clock).Take(rect, prefix + L"about" + suffix, 20000, error)) << error;
    program.Kill();
}

}  // namespace
