// How a repair ends, through the whole program, with sfc's report delivered as a pipe may see it (streamed
// from the first second, in 4 KiB blocks, or in one write at its end) and DISM failing after its 100.0 %
// frame, as captured runs do. Each run has its own release folder, fakes and Wine prefix.
#include <gtest/gtest.h>

#include <string>

#include "repair/RepairTexts.h"
#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/RunPrompts.h"

namespace {

using namespace e2e;

// sfc refuses at the first run; at the second it streams its report over 20 s, its first lines while the
// estimate is below 2 %.
constexpr const char kRefusedThenStreamedScenario[] = R"([ping]
builtin ping
[sfc.1]
builtin sfc-denied
[sfc.2]
sfcstream 20000 repaired
exit 0
[dism.1]
builtin dism
[timeout]
builtin timeout
)";

// An English report (about 5 800 bytes) in the C runtime's 4 KiB blocks over 30 s: the first block, longer
// than 3000 bytes, comes in the middle of the scan.
constexpr const char kBlocksScenario[] = R"([ping.1]
builtin ping
[ping.2]
builtin ping
[sfc.1]
sfcblocks 30000 english
exit 0
[dism.1]
builtin dism
[timeout]
builtin timeout
)";

// First run: a clean Chinese report (3000 bytes or less) in one write after 25 s, then DISM prints 100.0 %
// and its error. Second run: an English report (more than 3000 bytes) in one write after 10 s, before the
// estimate passed 5 %, then DISM succeeds.
constexpr const char kOneWriteScenario[] = R"([ping]
builtin ping
[sfc.1]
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
[timeout]
builtin timeout
)";

// Clicks LOCAL and waits for the overlay.
bool StartRun(const ProgramUnderTest& program, HWND panel) {
    return WaitLocalEnabled(panel) && Click(panel, IDC_MAIN_LOCAL) &&
           program.WaitDialog(IDC_OVERLAY_STATUS, 15000);
}

// After sfc: DISM starts (the dismRun-th time) and the run ends in a prompt, dismissed once read.
Prompt RunToResult(const Stage& stage, const ProgramUnderTest& program, int dismRun, uint32_t sfcMs) {
    if (!WaitUntil([&] { return stage.ToolRuns(L"dism") == dismRun; }, sfcMs + kOnlineStartMs, 100))
        return {};
    return WaitPrompt(program, 120000);
}

void ExpectSuccess(Stage& stage, const Prompt& prompt, HWND panel, size_t records) {
    ASSERT_TRUE(prompt.content) << "no result";
    EXPECT_EQ(U8(repair_text::kSucceededPrompt), Utf8(prompt.text));
    ASSERT_TRUE(Dismiss(prompt));
    ASSERT_TRUE(stage.Collector().WaitForPosts(records, 20000));
    ExpectRecord(stage.Collector().Posted().back(), 1, "1");
    EXPECT_TRUE(WaitLocalEnabled(panel));
}

// A run that did not succeed: its prompt says `text`; once it is dismissed the overlay is gone, LOCAL is
// usable again and no further record arrives (`records` is what the collector holds from earlier runs).
void ExpectFailure(Stage& stage, ProgramUnderTest& program, const Prompt& prompt, const std::string& text,
                   HWND panel, size_t records) {
    ASSERT_TRUE(prompt.content) << "no result";
    EXPECT_EQ(text, Utf8(prompt.text));
    ASSERT_TRUE(Dismiss(prompt));
    EXPECT_TRUE(WaitUntil([&] { return !program.FindDialog(IDC_OVERLAY_STATUS); }, 10000));
    EXPECT_TRUE(WaitLocalEnabled(panel));
    ::Sleep(3000);
    EXPECT_EQ(records, stage.Collector().Posted().size()) << "a run that did not succeed sends no record";
}

TEST(RepairEnds, RefusalThenStreamedReport) {
    Stage stage(L"sfc-stream");
    ProgramUnderTest program;
    HWND panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow(stage, kRefusedThenStreamedScenario, program, panel));

    // The refusal ends in the local failure prompt over the overlay, within seconds.
    const uint64_t clicked = SystemTimeMs();
    ASSERT_TRUE(StartRun(program, panel));
    const Prompt refused = WaitPrompt(program);
    ASSERT_TRUE(refused.content);
    EXPECT_EQ(U8(repair_text::kLocalFailedPrompt), Utf8(refused.text));
    EXPECT_LT(SystemTimeMs() - clicked, 15000u);
    ASSERT_TRUE(Dismiss(refused));
    EXPECT_TRUE(WaitUntil([&] { return !program.FindDialog(IDC_OVERLAY_STATUS); }, 10000));

    // The streamed report: no prompt while sfc runs, then DISM and success.
    ASSERT_TRUE(StartRun(program, panel));
    ::Sleep(10000);
    EXPECT_FALSE(program.FindDialog(IDC_PROMPT_TEXT)) << "a streamed report ends nothing while sfc runs";
    EXPECT_TRUE(program.FindDialog(IDC_OVERLAY_STATUS));
    ExpectSuccess(stage, RunToResult(stage, program, 1, 20000), panel, 1);
    EXPECT_EQ(1u, stage.Collector().Posted().size());
}

TEST(RepairEnds, ReportInBlocks) {
    Stage stage(L"sfc-blocks");
    ProgramUnderTest program;
    HWND panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow(stage, kBlocksScenario, program, panel));
    ASSERT_TRUE(StartRun(program, panel));
    ExpectSuccess(stage, RunToResult(stage, program, 1, 30000), panel, 1);
    // The hand-over's ping, which would end a running sfc, came only after sfc's 30 s.
    EXPECT_GE(stage.ToolLastStartMs(L"ping") - stage.ToolLastStartMs(L"sfc"), 30000u);
}

TEST(RepairEnds, ReportInOneWriteAndDismErrorAfter100) {
    Stage stage(L"sfc-one-write");
    ProgramUnderTest program;
    HWND panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow(stage, kOneWriteScenario, program, panel));

    // A short report completes the local repair; DISM's error after its 100.0 % fails the online repair.
    ASSERT_TRUE(StartRun(program, panel));
    ExpectFailure(stage, program, RunToResult(stage, program, 1, 25000), U8(repair_text::kOnlineFailedPrompt),
                  panel, 0);

    // A long report in one write before the estimate passed 5 %, then DISM succeeds.
    ASSERT_TRUE(StartRun(program, panel));
    ExpectSuccess(stage, RunToResult(stage, program, 2, 10000), panel, 1);
    EXPECT_EQ(1u, stage.Collector().Posted().size());
}

// First run: sfc finds a repair waiting for a restart. Second: DISM ends at 30 % without a word. Third:
// DISM's last frame comes in two reads, cut inside "100.0". An English report (more than 3000 bytes) after
// 10 s completes each local repair.
constexpr const char kDismEndsScenario[] = R"([ping]
builtin ping
[sfc.1]
builtin sfc-pending
[sfc.2]
wait 10000
sfcreport english
exit 0
[sfc.3]
wait 10000
sfcreport english
exit 0
[dism.1]
builtin dism-ended-early
[dism.2]
builtin dism-split-100
[timeout]
builtin timeout
)";

TEST(RepairEnds, RestartPendingDismEndedEarlyAndSplitFrame) {
    Stage stage(L"dism-ends");
    ProgramUnderTest program;
    HWND panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow(stage, kDismEndsScenario, program, panel));

    // A repair waiting for a restart: the restart prompt, no DISM, LOCAL usable again.
    ASSERT_TRUE(StartRun(program, panel));
    ExpectFailure(stage, program, WaitPrompt(program), U8(repair_text::kRestartPendingPrompt), panel, 0);
    EXPECT_EQ(0, stage.ToolRuns(L"dism"));

    // DISM ends at 30 % without its 100.0 frame: the online failure within seconds of its end, no record.
    ASSERT_TRUE(StartRun(program, panel));
    const Prompt failed = RunToResult(stage, program, 1, 10000);
    // The fake DISM runs about 6 s; its end is found at the second monitor step after it.
    EXPECT_LT(SystemTimeMs() - stage.ToolLastStartMs(L"dism"), 20000u);
    ExpectFailure(stage, program, failed, U8(repair_text::kOnlineFailedPrompt), panel, 0);

    // The last frame in two reads: success.
    ASSERT_TRUE(StartRun(program, panel));
    ExpectSuccess(stage, RunToResult(stage, program, 2, 10000), panel, 1);
    EXPECT_EQ(1u, stage.Collector().Posted().size());
}

// First run: sfc cannot repair some files; DISM succeeds; sfc once more finds nothing: success. Second run:
// sfc cannot repair some files before and after DISM: the prompt that names the CBS log, no record. A short
// DISM keeps the runs short.
constexpr const char kSecondSfcScenario[] = R"([ping]
builtin ping
[sfc.1]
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
[dism.1]
out \r\n部署映像服务和管理工具\r\n版本: 10.0.19041.844\r\n\r\n映像版本: 10.0.19045.3803\r\n\r\n
wait 500
frame 50.0
wait 500
frame 100.0
out \x20还原操作已成功完成。\r\n操作成功完成。\r\n
exit 0
[dism.2]
out \r\n部署映像服务和管理工具\r\n版本: 10.0.19041.844\r\n\r\n映像版本: 10.0.19045.3803\r\n\r\n
wait 500
frame 50.0
wait 500
frame 100.0
out \x20还原操作已成功完成。\r\n操作成功完成。\r\n
exit 0
[timeout]
builtin timeout
)";

std::wstring WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

TEST(RepairEnds, SecondSfcAfterDism) {
    Stage stage(L"second-sfc");
    ProgramUnderTest program;
    HWND panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow(stage, kSecondSfcScenario, program, panel));

    // sfc again after DISM, under the same overlay with the local status; then success and its record.
    ASSERT_TRUE(StartRun(program, panel));
    ASSERT_TRUE(WaitUntil([&] { return stage.ToolRuns(L"sfc") == 2; }, 20000 + kOnlineStartMs, 100))
        << "sfc again after DISM";
    EXPECT_EQ(1, stage.ToolRuns(L"dism"));
    EXPECT_TRUE(program.FindDialog(IDC_OVERLAY_STATUS)) << "the run's overlay stays";
    EXPECT_FALSE(program.FindDialog(IDC_PROMPT_TEXT));
    ExpectSuccess(stage, WaitPrompt(program, 60000), panel, 1);

    // Unrepaired before and after DISM: the prompt with the system's CBS log, no record.
    ASSERT_TRUE(StartRun(program, panel));
    ASSERT_TRUE(WaitUntil([&] { return stage.ToolRuns(L"sfc") == 4; }, 10000 + kOnlineStartMs, 100));
    ExpectFailure(stage, program, WaitPrompt(program, 60000),
                  U8(repair_text::UnrepairedPrompt(WindowsFolder())), panel, 1);
    EXPECT_EQ(2, stage.ToolRuns(L"dism"));
}

// On a real Windows 7 ProductName says "Windows 7 Ultimate"; the prefix reports Windows 7 (6.1, a
// workstation). The Windows 7 branch: success at the hand-over, then the network check, the idle wait and
// DISM, whose "错误: 87" ends the run quietly; LOCAL stays off until then.
constexpr const char kWindows7Scenario[] = R"([ping]
builtin ping
[sfc]
wait 10000
sfcreport english
exit 0
[dism.1]
builtin dism-win7
[timeout]
builtin timeout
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

    Stage stage(L"windows7");
    ProgramUnderTest program;
    HWND panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow(stage, kWindows7Scenario, program, panel));
    ASSERT_TRUE(StartRun(program, panel));

    // The success as soon as sfc is done, before the network check.
    const Prompt success = WaitPrompt(program, 60000);
    ASSERT_TRUE(success.content) << "no success at the hand-over";
    EXPECT_EQ(U8(repair_text::kSucceededPrompt), Utf8(success.text));
    EXPECT_EQ(0, stage.ToolRuns(L"dism"));
    ASSERT_TRUE(Dismiss(success));
    ASSERT_TRUE(stage.Collector().WaitForPosts(1, 20000));
    ExpectRecord(stage.Collector().Posted().front(), 1, "1");

    // The hand-over goes on without the overlay; LOCAL stays off until DISM has ended.
    bool localStayedOff = true;
    ASSERT_TRUE(WaitUntil(
        [&] {
            localStayedOff = localStayedOff && (!LocalEnabled(panel) || stage.ToolRuns(L"dism") == 1);
            return stage.ToolRuns(L"dism") == 1;
        },
        kOnlineStartMs, 100))
        << "DISM started";
    EXPECT_TRUE(localStayedOff);
    EXPECT_TRUE(WaitLocalEnabled(panel, 20000)) << "the run ends after DISM's error 87";
    ::Sleep(5000);
    EXPECT_FALSE(program.FindDialog(IDC_PROMPT_TEXT)) << "no second prompt";
    EXPECT_EQ(1u, stage.Collector().Posted().size()) << "no second record";
}

}  // namespace
