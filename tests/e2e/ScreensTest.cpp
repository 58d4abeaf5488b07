// Pictures of the main window for the documentation, at the dpi of the prefix it runs in. Runs only when
// RZ_SCREENS_DIR names the folder to write them to (see make_screens.sh); a compositor on the display keeps
// the shadow's alpha.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tools/windriver/Screenshot.h"
#include "tools/windriver/SystemClock.h"

namespace {

using namespace e2e;

// Room around the frame so that its whole shadow shows.
constexpr int kMargin = 16;

TEST(Screens, MainWindow) {
    const char* dir = std::getenv("RZ_SCREENS_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "RZ_SCREENS_DIR is not set";
    Stage stage(L"screens");
    ASSERT_TRUE(stage.Prepare("[ping]\nbuiltin ping\n"));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));
    const HWND panel = program.AcceptAgreement(30000);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(panel, IDC_MAIN_LOCAL); }, 15000));
    ::Sleep(1500);
    RECT rect{};
    ::GetWindowRect(::GetWindow(panel, GW_OWNER), &rect);
    ::InflateRect(&rect, kMargin, kMargin);
    const std::string folder(dir);
    const std::wstring file =
        std::wstring(folder.begin(), folder.end()) + L"/main-" + std::to_wstring(ScreenDpi()) + L".png";
    windriver::SystemClock clock;
    std::string error;
    EXPECT_TRUE(windriver::Screenshot(clock).Take(rect, file, 20000, error)) << error;
    program.Kill();
}

}  // namespace
