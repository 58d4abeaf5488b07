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
    ASSERT_TRUE(stage.Collector().WaitForBodies(records, 20000));
    ExpectRecord(stage.Collector().Bodies().back(), 1, "1");
    EXPECT_TRUE(WaitLocalEnabled(panel));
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
    EXPECT_EQ(1u, stage.Collector().Bodies().size());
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
    const Prompt failed = RunToResult(stage, program, 1, 25000);
    ASSERT_TRUE(failed.content) << "no result";
    EXPECT_EQ(U8(repair_text::kOnlineFailedPrompt), Utf8(failed.text));
    ASSERT_TRUE(Dismiss(failed));
    EXPECT_TRUE(WaitUntil([&] { return !program.FindDialog(IDC_OVERLAY_STATUS); }, 10000));
    ::Sleep(3000);
    EXPECT_TRUE(stage.Collector().Bodies().empty()) << "a failure sends no record";

    // A long report in one write before the estimate passed 5 %, then DISM succeeds.
    ASSERT_TRUE(StartRun(program, panel));
    ExpectSuccess(stage, RunToResult(stage, program, 2, 10000), panel, 1);
    EXPECT_EQ(1u, stage.Collector().Bodies().size());
}

}  // namespace
