// The whole program under Wine, as its users meet it: rezazazu.exe from a fresh release folder with the real
// repair console and feedback libraries, the fake sfc, ping, DISM and timeout first on the path, result
// records going to a loopback collector. The repair's waits are real (monitor steps of a second, the 2 s ping
// wait, at least 25 s of idle wait and a 10 s pause before DISM), so a full run takes about a minute; the
// tests share each run for as many checks as it can show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "res/AppInfo.h"
#include "repair/RepairTexts.h"
#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/RunPrompts.h"
#include "tools/windriver/WindowFinder.h"

namespace {

using namespace e2e;

// The waits of the program that these tests rely on, with room for a loaded machine.
constexpr uint32_t kRemovalMs = 30000;  // the removal waits 3 s before it deletes

// sfc prints its report and ends a moment later; the end of its command completes the local repair.
constexpr const char kSuccessScenario[] = R"([ping.1]
builtin ping
[ping.2]
builtin ping
[sfc.1]
wait 20000
sfcreport
wait 3000
exit 0
[dism.1]
out \r\n部署映像服务和管理工具\r\n版本: 10.0.19041.844\r\n\r\n
wait 300
out 映像版本: 10.0.19045.3803\r\n\r\n
wait 1000
frame 5.1
wait 3000
frame 18.5
wait 3000
frame 29.4
wait 3000
frame 84.9
wait 3000
frame 100.0
wait 300
out \r\n还原操作已成功完成。\r\n操作成功完成。\r\n
exit 0
[timeout]
builtin timeout
)";

// sfc refuses at the first run (not elevated); at the second it completes, but the hand-over's ping finds
// no network. A quick sfc prints an English report: more than 3000 bytes, which a run of seconds needs to
// count as a scan that ran (a Chinese report is shorter, and a real scan takes minutes).
constexpr const char kLocalScenario[] = R"([ping.1]
builtin ping
[ping.2]
builtin ping-timeout
[sfc.1]
builtin sfc-denied
[sfc.2]
wait 500
sfcreport english
wait 3000
exit 0
[timeout]
builtin timeout
)";

// sfc as in kLocalScenario's second run, then the DISM section that follows it.
constexpr const char kQuickSfcThenDism[] = R"([ping]
builtin ping
[sfc]
wait 500
sfcreport english
wait 3000
exit 0
[dism.1]
)";

// An sfc that would take ten minutes.
constexpr const char kLongSfcScenario[] = R"([ping]
builtin ping
[sfc]
wait 600000
sfcreport
exit 0
[timeout]
builtin timeout
)";

constexpr const char kQuietScenario[] = R"([ping]
builtin ping
[timeout]
builtin timeout
)";

HWND FrameOf(HWND panel) { return ::GetWindow(panel, GW_OWNER); }

// Where the panel sits in its frame, and where its controls sit in the panel (whose layout took the client
// rectangle the panel was created with).
struct Geometry {
    SIZE frame;
    POINT panelOffset;
    SIZE panelClient;
    RECT close, min, local, moreTools;
    int rowTop, rowBottom;
    int feedbackRight;
};

// At 96 and 120 dpi, in the order of Geometry's members. Factor 1.2: the frame is 492 x 733; the panel was
// laid out at its created size 479 x 719 and then placed by the frame at 480 x 721.
// clang-format off
constexpr Geometry kGeometryAt96 =  {{410, 611}, {5, 4}, {400, 600}, {368, 0, 394, 34}, {340, 0, 366, 34}, {71, 220, 330, 305}, {50, 540, 108, 558}, 575, 595, 394};
constexpr Geometry kGeometryAt120 = {{492, 733}, {6, 4}, {480, 721}, {441, 0, 472, 40}, {407, 0, 438, 40}, {84, 264, 394, 366}, {60, 648, 129, 669}, 688, 712, 473};
// clang-format on

void ExpectGeometry(HWND panel, const Geometry& g) {
    const HWND frame = FrameOf(panel);
    ASSERT_TRUE(frame);
    RECT frameRect{}, panelRect{};
    ::GetWindowRect(frame, &frameRect);
    ::GetWindowRect(panel, &panelRect);
    EXPECT_EQ(g.frame.cx, frameRect.right - frameRect.left);
    EXPECT_EQ(g.frame.cy, frameRect.bottom - frameRect.top);
    EXPECT_EQ(g.panelOffset.x, panelRect.left - frameRect.left);
    EXPECT_EQ(g.panelOffset.y, panelRect.top - frameRect.top);
    EXPECT_EQ(g.panelClient.cx, ClientSize(panel).cx);
    EXPECT_EQ(g.panelClient.cy, ClientSize(panel).cy);

    const auto expectRect = [&](int id, const RECT& expected, const char* what) {
        const RECT got = ItemRect(panel, id);
        EXPECT_TRUE(EqualRect(&got, &expected))
            << what << ": (" << got.left << ", " << got.top << ", " << got.right << ", " << got.bottom << ")";
    };
    expectRect(IDC_MAIN_CLOSE, g.close, "CLOSE");
    expectRect(IDC_MAIN_MIN, g.min, "MIN");
    expectRect(IDC_MAIN_LOCAL, g.local, "LOCAL");
    expectRect(IDC_MAIN_MORETOOLS, g.moreTools, "MORETOOLS");

    // The title and the link are as wide as their texts in the frame's font; their row is fixed.
    const RECT title = ItemRect(panel, IDC_MAIN_VERSION_TEXT);
    EXPECT_EQ(10, title.left);
    EXPECT_GT(title.right - title.left, 40);
    EXPECT_EQ(g.rowTop, title.top);
    EXPECT_EQ(g.rowBottom, title.bottom);
    const RECT link = ItemRect(panel, IDC_MAIN_FEEDBACK_TEXT);
    EXPECT_EQ(g.feedbackRight, link.right);
    EXPECT_GT(link.right - link.left, 20);
    EXPECT_EQ(g.rowTop, link.top);
    EXPECT_EQ(g.rowBottom, link.bottom);
    EXPECT_EQ(app::kTitleWithVersion, ItemText(panel, IDC_MAIN_VERSION_TEXT));
    EXPECT_EQ(L"反馈问题", ItemText(panel, IDC_MAIN_FEEDBACK_TEXT));
}

// The program's windows while it closes: whether the feedback question showed before it ended.
struct Ending {
    bool ended = false;
    bool questionShown = false;
    DWORD exitCode = 0xFFFFFFFF;
};

Ending WaitForEnd(ProgramUnderTest& program, uint32_t timeoutMs) {
    Ending ending;
    ending.ended = WaitUntil(
        [&] {
            if (program.FindDialog(IDC_FEEDBACK_SOLVED)) { ending.questionShown = true; }
            return !program.IsRunning();
        },
        timeoutMs);
    if (auto code = program.WaitExit(0)) { ending.exitCode = *code; }
    return ending;
}

// The overlay's bar until it shows the width, within a tolerance of its stripes' colours at the edge.
testing::AssertionResult WaitForFill(const OverlayBar& bar, int width, int tolerance, uint32_t timeoutMs) {
    std::vector<int> seen;
    const bool shown = WaitUntil(
        [&] {
            const int now = bar.FilledWidth();
            if (seen.empty() || seen.back() != now) { seen.push_back(now); }
            return std::abs(now - width) <= tolerance;
        },
        timeoutMs, 100);
    if (shown) { return testing::AssertionSuccess(); }
    testing::AssertionResult failure = testing::AssertionFailure() << "filled widths seen:";
    for (int w : seen) { failure << " " << w; }
    return failure;
}

TEST(Program, TypicalSuccessfulRun) {
    Stage stage(L"success");
    ASSERT_TRUE(stage.Prepare(kSuccessScenario));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));
    const HWND panel = program.AcceptAgreement(kStartMs);
    ASSERT_TRUE(panel) << "the main window opens once the agreement is accepted";

    if (ScreenDpi() == 96) {
        SCOPED_TRACE("geometry at 96 dpi");
        ExpectGeometry(panel, kGeometryAt96);
    }
    // No service client under Wine: MORETOOLS is offered.
    EXPECT_TRUE(ItemVisible(panel, IDC_MAIN_MORETOOLS));

    // Other tests' windows open in the middle of the screen; this one's bar is read from the screen.
    const HWND frame = FrameOf(panel);
    ::SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The start-up ping's first output enables LOCAL.
    ASSERT_TRUE(WaitLocalEnabled(panel));
    ASSERT_TRUE(Click(panel, IDC_MAIN_LOCAL));
    const HWND overlay = program.WaitDialog(IDC_OVERLAY_STATUS, 10000);
    ASSERT_TRUE(overlay) << "the overlay opens with the local repair";
    EXPECT_FALSE(LocalEnabled(panel));
    OverlayBar bar(overlay);
    ASSERT_TRUE(bar.TakeEmpty(5000)) << "the overlay shows an empty bar";

    // The timed estimate: 1 % after about 8 monitor steps, 2 % after about 15 (two pixels per percent).
    EXPECT_TRUE(WaitForFill(bar, 2, 1, 15000)) << "1 %";
    EXPECT_TRUE(WaitForFill(bar, 4, 1, 15000)) << "2 %";

    // sfc's report completes the local repair; the hand-over pings again while the overlay stays open.
    ASSERT_TRUE(WaitUntil([&] { return stage.ToolRuns(L"ping") == 2; }, 30000, 100)) << "hand-over ping";
    EXPECT_TRUE(::IsWindowVisible(overlay));

    // Then the 2 s ping wait, the idle wait (six idle readings 5 s apart) and the 10 s pause before DISM.
    ASSERT_TRUE(WaitUntil([&] { return stage.ToolRuns(L"dism") == 1; }, kOnlineStartMs, 100))
        << "DISM started";
    EXPECT_GE(stage.ToolLastStartMs(L"dism") - stage.ToolLastStartMs(L"ping"), 36000u)
        << "DISM only after the ping wait, the idle wait and the pause";

    // DISM's own percentages on the bar.
    EXPECT_TRUE(WaitForFill(bar, 36, 2, 20000)) << "18.5 %";
    EXPECT_TRUE(WaitForFill(bar, 58, 2, 20000)) << "29.4 %";
    EXPECT_TRUE(WaitForFill(bar, 168, 2, 20000)) << "84.9 %";

    // "100.0": the overlay closes, then the success prompt shows.
    const Prompt success = WaitPrompt(program);
    ASSERT_TRUE(success.content);
    EXPECT_EQ(U8(repair_text::kSucceededPrompt), Utf8(success.text));
    EXPECT_FALSE(::IsWindow(overlay)) << "the overlay closes before the success prompt";
    EXPECT_TRUE(stage.Collector().Posted().empty()) << "the record goes once the prompt is dismissed";
    ASSERT_TRUE(Dismiss(success));

    // The result record reaches the collector: answer 1 (solved), device text 1 (no service client).
    ASSERT_TRUE(stage.Collector().WaitForPosts(1, 20000));
    ExpectRecord(stage.Collector().Posted().front(), 1, "1");
    EXPECT_TRUE(WaitLocalEnabled(panel)) << "LOCAL is enabled again";

    // After a successful repair CLOSE does not ask the feedback question.
    ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
    const Ending ending = WaitForEnd(program, 20000);
    EXPECT_TRUE(ending.ended);
    EXPECT_FALSE(ending.questionShown);
    EXPECT_EQ(0u, ending.exitCode);
    EXPECT_EQ(1u, stage.Collector().Posted().size()) << "one record, nothing else";

    // The program's own files go about 3 s after it ended, and with them the folder.
    EXPECT_TRUE(WaitUntil([&] { return stage.ReleaseFilesGone() && !PathExists(stage.ReleaseFolder()); },
                          kRemovalMs, 200));
    // sfc, ping and DISM were the system's (the fakes played): none of the scripts on the user's path ran.
    EXPECT_EQ(stage.PlantedScriptsThatRan(), std::vector<std::wstring>{});
}

TEST(Program, LocalRefusalNoNetworkAndFeedbackQuestion) {
    MainWindowRun run(L"local");
    ASSERT_NO_FATAL_FAILURE(run.Open(kLocalScenario));

    // MORETOOLS opens the more-tools page of the feedback library's record.
    ASSERT_TRUE(Click(run.panel, IDC_MAIN_MORETOOLS));
    ASSERT_TRUE(WaitUntil([&] { return !run.stage.OpenedAddresses().empty(); }, 15000));
    EXPECT_EQ(U8(StageOptions{}.moreToolsAddress), run.stage.OpenedAddresses().front());

    // sfc refuses at once: the local failure shows on top of the overlay, which closes once it is dismissed.
    ASSERT_TRUE(WaitLocalEnabled(run.panel));
    ASSERT_TRUE(Click(run.panel, IDC_MAIN_LOCAL));
    const Prompt refused = WaitPrompt(run.program);
    ASSERT_TRUE(refused.content);
    EXPECT_EQ(U8(repair_text::kLocalFailedPrompt), Utf8(refused.text));
    EXPECT_TRUE(run.program.FindDialog(IDC_OVERLAY_STATUS)) << "the overlay stays under the failure prompt";
    ASSERT_TRUE(Dismiss(refused));
    EXPECT_TRUE(WaitUntil([&] { return !run.program.FindDialog(IDC_OVERLAY_STATUS); }, 10000));
    ASSERT_TRUE(WaitLocalEnabled(run.panel));

    // The second run completes sfc, but the hand-over's ping gets no answer within 2 s.
    ASSERT_TRUE(Click(run.panel, IDC_MAIN_LOCAL));
    const Prompt offline = WaitPrompt(run.program);
    EXPECT_EQ(2, run.stage.ToolRuns(L"ping"));
    // Only a success sends a result record.
    ASSERT_NO_FATAL_FAILURE(ExpectFailure(run, offline, U8(repair_text::kNetworkMissingPrompt), 0));

    // Without a successful repair CLOSE asks whether the problem was solved; the answer closes everything.
    ASSERT_TRUE(Click(run.panel, IDC_MAIN_CLOSE));
    const HWND question = run.program.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
    ASSERT_TRUE(question) << "the feedback question";
    EXPECT_TRUE(::IsWindow(run.panel)) << "the main window waits for the answer";
    ASSERT_TRUE(Click(question, IDC_FEEDBACK_UNSOLVED));
    const Ending ending = WaitForEnd(run.program, 20000);
    EXPECT_TRUE(ending.ended) << "the answer closes the main window too";
    EXPECT_EQ(0u, ending.exitCode);
    ASSERT_TRUE(run.stage.Collector().WaitForPosts(1, 10000));
    ExpectRecord(run.stage.Collector().Posted().front(), 2, "1");
    EXPECT_TRUE(WaitUntil([&] { return run.stage.ReleaseFilesGone(); }, kRemovalMs, 200));
}

bool ProcessRunning(const wchar_t* image) { return !windriver::WindowFinder::ProcessesNamed(image).empty(); }

// The main window closes while a repair runs: from the system (WM_CLOSE, as Alt+F4 or the taskbar send it)
// and from CLOSE with the feedback question answered. The program ends at once instead of waiting for the
// run, with exit code 0, and the running sfc ends with it.
TEST(Program, ClosingDuringARunEndsIt) {
    for (const bool fromCloseButton : {false, true}) {
        SCOPED_TRACE(fromCloseButton ? "CLOSE" : "WM_CLOSE");
        Stage stage(fromCloseButton ? L"close-button" : L"close-system");
        ASSERT_TRUE(stage.Prepare(kLongSfcScenario));
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start(stage));
        const HWND panel = program.AcceptAgreement(kStartMs);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(WaitLocalEnabled(panel));
        ASSERT_TRUE(Click(panel, IDC_MAIN_LOCAL));
        ASSERT_TRUE(program.WaitDialog(IDC_OVERLAY_STATUS, 15000));
        ASSERT_TRUE(WaitUntil([&] { return ProcessRunning(L"sfc.exe"); }, 15000));
        const uint64_t closedMs = SystemTimeMs();
        if (fromCloseButton) {
            ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
            const HWND question = program.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
            ASSERT_TRUE(question) << "the feedback question, over the overlay";
            ASSERT_TRUE(Click(question, IDC_FEEDBACK_UNSOLVED));
        } else {
            ASSERT_TRUE(::PostMessageW(FrameOf(panel), WM_CLOSE, 0, 0));
        }
        const Ending ending = WaitForEnd(program, 60000);
        ASSERT_TRUE(ending.ended);
        EXPECT_LT(SystemTimeMs() - closedMs, 30000u) << "ended long before sfc would have";
        EXPECT_EQ(0u, ending.exitCode);
        EXPECT_TRUE(WaitUntil([&] { return !ProcessRunning(L"sfc.exe"); }, 10000))
            << "sfc ends with the program";
        if (fromCloseButton) {
            ASSERT_TRUE(stage.Collector().WaitForPosts(1, 10000));
            ExpectRecord(stage.Collector().Posted().front(), 2, "1");
        }
    }
}

// DISM starts after the hand-over, the idle wait and the pause; `dism`, its scenario, makes it fail the
// online repair, whose prompt ends the run without a record. `whileShown` looks at the run while the prompt
// shows, given the time from DISM's start to the prompt.
void ExpectOnlineFailure(const wchar_t* name, const char* dism,
                         const std::function<void(const MainWindowRun&, uint64_t)>& whileShown) {
    MainWindowRun run(name);
    ASSERT_NO_FATAL_FAILURE(run.Open(std::string(kQuickSfcThenDism) + dism));
    ASSERT_TRUE(StartRun(run));
    const Prompt prompt = RunToResult(run, 1, 0);
    const uint64_t shownMs = SystemTimeMs();
    ASSERT_TRUE(prompt.content);
    whileShown(run, shownMs - run.stage.ToolLastStartMs(L"dism"));
    ExpectFailure(run, prompt, U8(repair_text::kOnlineFailedPrompt), 0);
}

TEST(Program, OnlineRepairReportsDismError) {
    ExpectOnlineFailure(L"dism-error", "builtin dism-fail\n",
                        [](const MainWindowRun& run, uint64_t afterDismMs) {
                            // DISM's "错误" line ends the run at once, not its silence.
                            EXPECT_LT(afterDismMs, 45000u);
                            EXPECT_TRUE(run.program.FindDialog(IDC_OVERLAY_STATUS))
                                << "the overlay stays under the failure prompt";
                        });
}

TEST(Program, OnlineRepairGivesUpOnSilentDism) {
    ExpectOnlineFailure(L"dism-silent", "hang\n", [](const MainWindowRun&, uint64_t afterDismMs) {
        // Given up after more than 60 monitor steps without a line of DISM.
        EXPECT_GE(afterDismMs, 55000u);
    });
}

// Ends that never show the main window leave the folder as it was: the removal belongs to the main window.
TEST(Program, DecliningOrOutdatedLeavesFolder) {
    {
        SCOPED_TRACE("agreement declined");
        Stage stage(L"declined");
        ASSERT_TRUE(stage.Prepare(kQuietScenario));
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start(stage));
        const HWND agreement = program.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs);
        ASSERT_TRUE(agreement);
        ASSERT_TRUE(Click(agreement, IDC_AGREEMENT_CLOSE));
        bool mainShown = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                mainShown = mainShown || program.FindDialog(IDC_MAIN_LOCAL);
                return !program.IsRunning();
            },
            20000));
        EXPECT_FALSE(mainShown);
        EXPECT_EQ(0u, program.WaitExit(0).value_or(0xFFFFFFFF));
        // A removal would have gone after its 3 s wait.
        ::Sleep(5000);
        EXPECT_TRUE(stage.ReleaseFilesPresent());
    }
    {
        SCOPED_TRACE("newer version");
        Stage stage(L"outdated");
        StageOptions options;
        options.manifestVersion = L"1.6.23.0";
        ASSERT_TRUE(stage.Prepare(kQuietScenario, options));
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start(stage));
        const HWND agreement = program.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs);
        ASSERT_TRUE(agreement);
        ASSERT_TRUE(Click(agreement, IDC_AGREEMENT_START));
        const Prompt update = WaitPrompt(program);
        ASSERT_TRUE(update.content);
        EXPECT_EQ("检测到当前工具有新的版本，请下载最新版本使用。", Utf8(update.text));
        EXPECT_FALSE(program.FindDialog(IDC_MAIN_LOCAL)) << "the main window never shows";
        ASSERT_TRUE(Click(update.content, IDC_PROMPT_OK));
        EXPECT_TRUE(WaitUntil([&] { return !program.IsRunning(); }, 20000));
        EXPECT_EQ(0u, program.WaitExit(0).value_or(0xFFFFFFFF));
        ::Sleep(5000);
        EXPECT_TRUE(stage.ReleaseFilesPresent());
    }
}

TEST(Program, MainWindowAt120Dpi) {
    if (ScreenDpi() != 120) { GTEST_SKIP() << "runs in the 120 dpi prefix"; }
    Stage stage(L"dpi120");
    StageOptions options;
    // Not a web address: MORETOOLS must not hand it to the shell (the stand-in would record it).
    options.moreToolsAddress = L"C:\\rz-e2e\\dpi120\\page.rze";
    options.feedbackPage = L"https://feedback.example.com/ask";
    ASSERT_TRUE(stage.Prepare(kQuietScenario, options));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));
    const HWND panel = program.AcceptAgreement(kStartMs);
    ASSERT_TRUE(panel);

    ExpectGeometry(panel, kGeometryAt120);

    // The drag strip stays 50 pixels high and ends 86 pixels before the right edge at any factor.
    const auto hitTest = [&](int x, int y) {
        POINT point{x, y};
        ::ClientToScreen(panel, &point);
        return ::SendMessageW(panel, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    };
    EXPECT_EQ(HTCAPTION, hitTest(10, 49));
    EXPECT_EQ(HTCAPTION, hitTest(480 - 87, 0));
    EXPECT_NE(HTCAPTION, hitTest(10, 50));
    EXPECT_NE(HTCAPTION, hitTest(480 - 86, 10));

    // A press beside the feedback link asks nothing, nor does MORETOOLS with an address that is no web page
    // (the stand-in would record both).
    const RECT link = ItemRect(panel, IDC_MAIN_FEEDBACK_TEXT);
    const auto press = [&](int x, int y) {
        ::PostMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::PostMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    press(link.left - 2, (link.top + link.bottom) / 2);
    ASSERT_TRUE(Click(panel, IDC_MAIN_MORETOOLS));
    ::Sleep(3000);
    EXPECT_TRUE(stage.OpenedAddresses().empty()) << "only web addresses are opened";
    // A press anywhere inside the link asks the feedback question: the library opens its feedback page.
    press(link.right - 1, link.bottom - 1);
    ASSERT_TRUE(WaitUntil([&] { return !stage.OpenedAddresses().empty(); }, 15000));
    EXPECT_EQ("https://feedback.example.com/ask?tool=10027&version=1.6.22.1104",
              stage.OpenedAddresses().front());

    // MIN minimises the frame, and the panel with it.
    const HWND frame = FrameOf(panel);
    ASSERT_TRUE(Click(panel, IDC_MAIN_MIN));
    EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(frame) != FALSE; }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(panel); }, 10000));
}

}  // namespace
