// How a repair ends, through the whole program, with sfc's report delivered as a pipe may see it (streamed
// from the first second, in 4 KiB blocks, or in one write at its end) and DISM failing after its 100.0 %
// frame, as captured runs do. Each run has its own release folder, fakes and Wine prefix. A tool that a
// scenario does not name (ping, timeout) plays its default.
#include <gtest/gtest.h>

#include <string>

#include "libs/common/ChildEnvironment.h"
#include "repair/RepairTexts.h"
#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/RunPrompts.h"

namespace {

using namespace e2e;

// sfc refuses at the first run; at the second it streams its report over 20 s, its first lines while the
// estimate is below 2 %.
constexpr const char kRefusedThenStreamedScenario[] = R"([sfc.1]
builtin sfc-denied
[sfc.2]
sfcstream 20000 repaired
exit 0
[dism.1]
builtin dism
)";

// An English report (about 5 800 bytes) in the C runtime's 4 KiB blocks over 30 s: the first block, longer
// than 3000 bytes, comes in the middle of the scan. ping's starts are numbered so that they are timed.
constexpr const char kBlocksScenario[] = R"([ping.1]
builtin ping
[ping.2]
builtin ping
[sfc.1]
sfcblocks 30000 english
exit 0
[dism.1]
builtin dism
)";

// First run: a clean Chinese report (3000 bytes or less) in one write after 25 s, then DISM prints 100.0 %
// and its error. Second run: an English report (more than 3000 bytes) in one write after 10 s, before the
// estimate passed 5 %, then DISM succeeds.
constexpr const char kOneWriteScenario[] = R"([sfc.1]
wait 25000
sfcreport clean
exit 0
[sfc.2]
wait 10000
sfcreport english
exit 0
[dism.1]
builtin dism-fail-after-100
[dism.2]
builtin dism
)";

TEST(RepairEnds, RefusalThenStreamedReport) {
    MainWindowRun run(L"sfc-stream");
    ASSERT_NO_FATAL_FAILURE(run.Open(kRefusedThenStreamedScenario));

    // The refusal ends in the local failure prompt over the overlay, within seconds.
    const uint64_t clicked = SystemTimeMs();
    ASSERT_TRUE(StartRun(run));
    const Prompt refused = WaitPrompt(run.program);
    ASSERT_TRUE(refused.content);
    EXPECT_EQ(U8(repair_text::kLocalFailedPrompt), Utf8(refused.text));
    EXPECT_LT(SystemTimeMs() - clicked, 15000u);
    ASSERT_TRUE(Dismiss(refused));
    EXPECT_TRUE(WaitUntil([&] { return !run.program.FindDialog(IDC_OVERLAY_STATUS); }, 10000));

    // The streamed report: no prompt while sfc runs, then DISM and success.
    ASSERT_TRUE(StartRun(run));
    ::Sleep(10000);
    EXPECT_FALSE(run.program.FindDialog(IDC_PROMPT_TEXT)) << "a streamed report ends nothing while sfc runs";
    EXPECT_TRUE(run.program.FindDialog(IDC_OVERLAY_STATUS));
    ExpectSuccess(run, RunToResult(run, 1, 20000), 1);
}

TEST(RepairEnds, ReportInBlocks) {
    MainWindowRun run(L"sfc-blocks");
    ASSERT_NO_FATAL_FAILURE(run.Open(kBlocksScenario));
    ASSERT_TRUE(StartRun(run));
    ExpectSuccess(run, RunToResult(run, 1, 30000), 1);
    // The hand-over's ping, which would end a running sfc, came only after sfc's 30 s.
    EXPECT_GE(run.stage.ToolLastStartMs(L"ping") - run.stage.ToolLastStartMs(L"sfc"), 30000u);
}

TEST(RepairEnds, ReportInOneWriteAndDismErrorAfter100) {
    MainWindowRun run(L"sfc-one-write");
    ASSERT_NO_FATAL_FAILURE(run.Open(kOneWriteScenario));

    // A short report completes the local repair; DISM's error after its 100.0 % fails the online repair.
    ASSERT_TRUE(StartRun(run));
    ExpectFailure(run, RunToResult(run, 1, 25000), U8(repair_text::kOnlineFailedPrompt), 0);

    // A long report in one write before the estimate passed 5 %, then DISM succeeds.
    ASSERT_TRUE(StartRun(run));
    ExpectSuccess(run, RunToResult(run, 2, 10000), 1);
}

// First run: sfc finds a repair waiting for a restart. Second: DISM ends at 30 % without a word. Third:
// DISM's last frame comes in two reads, cut inside "100.0". An English report (more than 3000 bytes) after
// 10 s completes each local repair ([sfc] plays at every start but the first).
constexpr const char kDismEndsScenario[] = R"([sfc.1]
builtin sfc-pending
[sfc]
wait 10000
sfcreport english
exit 0
[dism.1]
builtin dism-ended-early
[dism.2]
builtin dism-split-100
)";

TEST(RepairEnds, RestartPendingDismEndedEarlyAndSplitFrame) {
    MainWindowRun run(L"dism-ends");
    ASSERT_NO_FATAL_FAILURE(run.Open(kDismEndsScenario));

    // A repair waiting for a restart: the restart prompt, no DISM, LOCAL usable again.
    ASSERT_TRUE(StartRun(run));
    ExpectFailure(run, WaitPrompt(run.program), U8(repair_text::kRestartPendingPrompt), 0);
    EXPECT_EQ(0, run.stage.ToolRuns(L"dism"));

    // DISM ends at 30 % without its 100.0 frame: the online failure within seconds of its end, no record.
    ASSERT_TRUE(StartRun(run));
    const Prompt failed = RunToResult(run, 1, 10000);
    // The fake DISM runs about 6 s; its end is found at the second monitor step after it.
    EXPECT_LT(SystemTimeMs() - run.stage.ToolLastStartMs(L"dism"), 20000u);
    ExpectFailure(run, failed, U8(repair_text::kOnlineFailedPrompt), 0);

    // The last frame in two reads: success.
    ASSERT_TRUE(StartRun(run));
    ExpectSuccess(run, RunToResult(run, 2, 10000), 1);
}

// DISM in a second: its banner, 50 %, 100.0 % and success.
constexpr const char kShortDism[] =
    R"(out \r\n部署映像服务和管理工具\r\n版本: 10.0.19041.844\r\n\r\n映像版本: 10.0.19045.3803\r\n\r\n
wait 500
frame 50.0
wait 500
frame 100.0
out \x20还原操作已成功完成。\r\n操作成功完成。\r\n
exit 0
)";

// First run: sfc cannot repair some files; DISM succeeds; sfc once more finds nothing: success. Second run:
// sfc cannot repair some files before and after DISM: the prompt that names the CBS log, no record. A short
// DISM keeps the runs short.
const std::string kSecondSfcScenario = std::string(R"([sfc.1]
builtin sfc-unrepaired
[sfc.2]
wait 10000
sfcreport english
exit 0
[sfc.3]
wait 10000
sfcreport english-unrepaired
exit 0
[sfc.4]
builtin sfc-unrepaired
)") + "[dism.1]\n" + kShortDism + "[dism.2]\n" +
                                       kShortDism;

TEST(RepairEnds, SecondSfcAfterDism) {
    MainWindowRun run(L"second-sfc");
    ASSERT_NO_FATAL_FAILURE(run.Open(kSecondSfcScenario));

    // sfc again after DISM, under the same overlay with the local status; then success and its record.
    ASSERT_TRUE(StartRun(run));
    ASSERT_TRUE(WaitUntil([&] { return run.stage.ToolRuns(L"sfc") == 2; }, 20000 + kOnlineStartMs, 100))
        << "sfc again after DISM";
    EXPECT_EQ(1, run.stage.ToolRuns(L"dism"));
    EXPECT_TRUE(run.program.FindDialog(IDC_OVERLAY_STATUS)) << "the run's overlay stays";
    EXPECT_FALSE(run.program.FindDialog(IDC_PROMPT_TEXT));
    ExpectSuccess(run, WaitPrompt(run.program, 60000), 1);

    // Unrepaired before and after DISM: the prompt with the system's CBS log, no record.
    ASSERT_TRUE(StartRun(run));
    ASSERT_TRUE(WaitUntil([&] { return run.stage.ToolRuns(L"sfc") == 4; }, 10000 + kOnlineStartMs, 100));
    ExpectFailure(run, WaitPrompt(run.program, 60000), U8(repair_text::UnrepairedPrompt(WindowsFolder())), 1);
    EXPECT_EQ(2, run.stage.ToolRuns(L"dism"));
}

// On a real Windows 7 ProductName says "Windows 7 Ultimate"; the prefix reports Windows 7 (6.1, a
// workstation). The Windows 7 branch: success at the hand-over, then the network check, the idle wait and
// DISM, whose "错误: 87" ends the run quietly; LOCAL stays off until then.
constexpr const char kWindows7Scenario[] = R"([sfc]
wait 10000
sfcreport english
exit 0
[dism.1]
builtin dism-win7
)";

TEST(Windows7, UltimateRunsTheWindows7Branch) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                              KEY_SET_VALUE | KEY_WOW64_64KEY, &key));
    const std::wstring ultimate = L"Windows 7 Ultimate";
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key, L"ProductName", 0, REG_SZ,
                                              reinterpret_cast<const BYTE*>(ultimate.c_str()),
                                              static_cast<DWORD>((ultimate.size() + 1) * sizeof(wchar_t))));
    ::RegCloseKey(key);

    MainWindowRun run(L"windows7");
    ASSERT_NO_FATAL_FAILURE(run.Open(kWindows7Scenario));
    ASSERT_TRUE(StartRun(run));
    // The start-up ping's later replies (one a second, four in all) come while sfc runs.
    ::Sleep(4000);
    EXPECT_FALSE(LocalEnabled(run.panel)) << "LOCAL on while sfc runs";

    // The success as soon as sfc is done, before the network check.
    const Prompt success = WaitPrompt(run.program, 60000);
    ASSERT_TRUE(success.content) << "no success at the hand-over";
    EXPECT_EQ(U8(repair_text::kSucceededPrompt), Utf8(success.text));
    EXPECT_EQ(0, run.stage.ToolRuns(L"dism"));
    ASSERT_TRUE(Dismiss(success));
    ASSERT_TRUE(run.stage.Collector().WaitForPosts(1, 20000));
    ExpectRecord(run.stage.Collector().Posted().front(), 1, "1");

    // The hand-over goes on without the overlay; LOCAL stays off until DISM has ended.
    bool localStayedOff = true;
    ASSERT_TRUE(WaitUntil(
        [&] {
            localStayedOff = localStayedOff && (!LocalEnabled(run.panel) || run.stage.ToolRuns(L"dism") == 1);
            return run.stage.ToolRuns(L"dism") == 1;
        },
        kOnlineStartMs, 100))
        << "DISM started";
    EXPECT_TRUE(localStayedOff);
    EXPECT_TRUE(WaitLocalEnabled(run.panel, 20000)) << "the run ends after DISM's error 87";
    ::Sleep(5000);
    EXPECT_FALSE(run.program.FindDialog(IDC_PROMPT_TEXT)) << "no second prompt";
    EXPECT_EQ(1u, run.stage.Collector().Posted().size()) << "no second record";
}

}  // namespace
