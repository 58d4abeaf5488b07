// The ends of sfc and DISM, judged by the end of their commands, with output shaped on real transcripts:
// sfc's UTF-16LE report streamed, in C-runtime blocks of 4 KiB or in one write at its end; DISM's 100.0 %
// frame followed by success or by an error.
#include <algorithm>

#include "tests/repair/RepairFixture.h"
#include "tests/support/TextBytes.h"

namespace repair_test {
namespace {

using Texts = std::vector<std::wstring>;
using Pieces = std::vector<FakeConsole::Piece>;

using test_support::Utf16;
using test_support::Utf8;

// sfc's report as it writes it into a pipe: lines end CR CR LF, one unpadded progress frame per percent after
// a bare CR.
struct SfcReport {
    std::wstring head;
    std::vector<std::wstring> frames;
    std::wstring result;

    std::wstring Tail() const { return L"\r\r\n\r\r\n" + result + L"\r\r\n"; }
    std::string Whole() const {
        std::wstring text = head;
        for (const std::wstring& frame : frames) { text += frame; }
        return Utf16(text + Tail());
    }
};

SfcReport ChineseReport(const std::wstring& result) {
    SfcReport report{
        L"\r\n开始系统扫描。此过程将需要一些时间。\r\r\n\r\r\n开始系统扫描的验证阶段。\r\r\n", {}, result};
    for (int i = 0; i <= 100; ++i) {
        report.frames.push_back(L"\r验证 " + std::to_wstring(i) + L"% 已完成。");
    }
    return report;
}

// Built like the Chinese one; only its size matters here.
SfcReport EnglishReport() {
    SfcReport report{
        L"\r\nBeginning system scan.  This process will take some time.\r\r\n\r\r\n"
        L"Beginning verification phase of system scan.\r\r\n",
        {},
        L"Windows Resource Protection did not find any integrity violations."};
    for (int i = 0; i <= 100; ++i) {
        report.frames.push_back(L"\rVerification " + std::to_wstring(i) + L"% complete.");
    }
    return report;
}

const SfcReport kClean = ChineseReport(L"Windows 资源保护未找到任何完整性冲突。");
const SfcReport kRepaired = ChineseReport(L"Windows 资源保护找到了损坏文件并成功修复了它们。");
const SfcReport kEnglish = EnglishReport();
const std::string kRefusal = Utf16(
    L"\r\nYou must be an administrator running a console session in order to use the sfc utility.\r\r\n");

// Each line and frame as it is printed, spread over the run.
Pieces Streamed(const SfcReport& report, int64_t runMs) {
    Pieces pieces{{200, Utf16(report.head)}};
    const int64_t span = runMs - 400;
    for (size_t i = 0; i < report.frames.size(); ++i) {
        pieces.push_back(
            {200 + span * static_cast<int64_t>(i + 1) / static_cast<int64_t>(report.frames.size()),
             Utf16(report.frames[i])});
    }
    pieces.push_back({runMs - 100, Utf16(report.Tail())});
    return pieces;
}

// The C runtime's 4 KiB buffer, written when full and at the end.
Pieces Blocks(const SfcReport& report, int64_t runMs) {
    const std::string whole = report.Whole();
    Pieces pieces;
    for (size_t at = 0; at < whole.size(); at += 4096) {
        const bool last = at + 4096 >= whole.size();
        pieces.push_back(
            {last ? runMs - 100
                  : runMs * static_cast<int64_t>(at + 4096) / static_cast<int64_t>(whole.size() + 4096),
             whole.substr(at, 4096)});
    }
    return pieces;
}

Pieces OneWrite(const std::string& bytes, int64_t runMs) { return {{runMs - 100, bytes}}; }

struct SfcCase {
    const char* name;
    Pieces output;
    int64_t runMs;  // sfc's command ends then
    bool completes;
};

void PrintTo(const SfcCase& c, std::ostream* os) { *os << c.name; }

class SfcEnd : public RepairFixture, public ::testing::WithParamInterface<SfcCase> {};

// While sfc's command runs no piece completes or fails the local repair; two steps after its end the run is
// judged: complete (and handed over at the next step) unless it ended below 2 % with 3000 bytes or less.
TEST_P(SfcEnd, JudgedAtTheEndOfItsCommand) {
    const SfcCase& c = GetParam();
    console.Script("ping", {{30, kPingReply}});
    StartUpAnswered();
    console.Script("sfc", c.output, c.runMs);
    const int64_t clicked = clock.NowMs();
    controller->OnBnClickedLocal();
    while (clock.NowMs() < clicked + c.runMs) {
        Step();
        ASSERT_TRUE(presenter.Prompts().empty()) << "at " << clock.NowMs() - clicked << " ms";
        ASSERT_LT(State().localPercent, 100) << "at " << clock.NowMs() - clicked << " ms";
        ASSERT_EQ(State().phase, PhaseLocalRepair);
    }
    int64_t bytes = 0;
    for (const FakeConsole::Piece& piece : c.output) { bytes += static_cast<int64_t>(piece.bytes.size()); }
    EXPECT_EQ(State().localOutputBytes, bytes);

    Step();
    EXPECT_TRUE(presenter.Prompts().empty()) << "one step may still see output that was in the pipe";
    EXPECT_LT(State().localPercent, 100);
    const size_t mark = log.Size();
    Step();
    if (!c.completes) {
        EXPECT_EQ(TextsSince(mark),
                  (Texts{L"state?", kLocalFailed, L"overlay close", L"clear", L"LOCAL on"}));
        EXPECT_EQ(State().phase, PhaseIdle);
        return;
    }
    EXPECT_EQ(TextsSince(mark), (Texts{L"state?"}));
    EXPECT_EQ(State().localPercent, 100);
    EXPECT_EQ(progress.Percent(), 100);
    EXPECT_EQ(progress.ProgressText(), L"100%");
    Step();
    const Texts handOver = TextsSince(mark);
    ASSERT_GE(handOver.size(), 3u);
    EXPECT_EQ(Texts(handOver.begin() + 1, handOver.begin() + 3), (Texts{L"name?", kSendPing}));
    EXPECT_TRUE(presenter.Prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Deliveries, SfcEnd,
    ::testing::Values(
        // Streamed from the first second: its first short pieces come while the estimate is below 2 %.
        SfcCase{"StreamedClean", Streamed(kClean, 300000), 300000, true},
        SfcCase{"StreamedRepairedIn20s", Streamed(kRepaired, 20000), 20000, true},
        // 4 KiB blocks: the first, longer than 3000 bytes, comes in the middle of the scan.
        SfcCase{"BlocksEnglish", Blocks(kEnglish, 200000), 200000, true},
        SfcCase{"BlocksRepaired", Blocks(kRepaired, 200000), 200000, true},
        // One write at the end: longer than 3000 bytes before the estimate passed 5 %, or 3000 bytes or less
        // (a Chinese report) at any time, or the whole run in under 2 %.
        SfcCase{"OneWriteEnglishAt30s", OneWrite(kEnglish.Whole(), 30000), 30000, true},
        SfcCase{"OneWriteCleanAt10Minutes", OneWrite(kClean.Whole(), 600000), 600000, true},
        SfcCase{"OneWriteRepairedAt40s", OneWrite(kRepaired.Whole(), 40000), 40000, true},
        SfcCase{"OneWriteEnglishWithin2Percent", OneWrite(kEnglish.Whole(), 9000), 9000, true},
        // Stopped at once: refused, or with nothing printed.
        SfcCase{"RefusedAtOnce", OneWrite(kRefusal, 400), 400, false},
        SfcCase{"EndsSilentlyAtOnce", {}, 300, false},
        // 3000 bytes are a refusal below 2 %, 3001 are not; from 2 % on any end completes.
        SfcCase{"Ends3000BytesBelow2Percent", OneWrite(std::string(3000, 's'), 5000), 5000, false},
        SfcCase{"Ends3001BytesBelow2Percent", OneWrite(std::string(3001, 's'), 5000), 5000, true},
        SfcCase{"Ends3000BytesIn3001BytesTotal",
                {{1000, std::string(2000, 's')}, {4000, std::string(1001, 's')}},
                5000,
                true},
        SfcCase{"EndsShortAt2Percent", OneWrite(kRefusal, 16000), 16000, true}),
    [](const ::testing::TestParamInfo<SfcCase>& info) { return info.param.name; });

TEST(SfcTranscripts, SizesAsCounted) {
    // The sizes that make the old rule of "one piece longer than 3000 bytes" fail on real reports.
    EXPECT_LE(kClean.Whole().size(), 3000u);
    EXPECT_LE(kRepaired.Whole().size(), 3000u);
    EXPECT_GT(kEnglish.Whole().size(), 4096u);
}

// sfc's command seen alive at a step, gone at the next and alive again (another process of it): the end
// counts only when found at two steps in a row.
TEST_F(RepairFixture, SfcEndNeedsTwoStepsInARow) {
    StartUpAnswered();
    controller->OnBnClickedLocal();
    console.Deliver(kClean.Whole());
    Step(20);
    console.processState = 0;
    Step();
    console.processState = 1;
    Step(3);
    EXPECT_LT(State().localPercent, 100);
    console.processState = 0;
    Step(2);
    EXPECT_EQ(State().localPercent, 100);
}

// DISM's transcripts after the hand-over (sent at virtual time 0 of the script).
const std::string kDismBanner = Gbk(L"\r\n部署映像服务和管理工具\r\n版本: 10.0.19041.844\r\n\r\n");
const std::string kDismImage = Gbk(L"映像版本: 10.0.19045.3803\r\n\r\n");

// DISM's frame: 58 columns between the brackets, floor(p × 58 / 100) "=" signs, the number from column 27.
std::string Frame(const char* number, int percentTimes10) {
    std::string bar(58, ' ');
    const int done = percentTimes10 * 58 / 1000;
    for (int i = 0; i < done; ++i) { bar[static_cast<size_t>(i)] = '='; }
    const std::string text = std::string(number) + "%";
    bar.replace(text.size() == 6 ? 26 : 27, text.size(), text);
    return "\r[" + bar + "]";
}

struct DismCase {
    const char* name;
    Pieces output;
    int64_t runMs;  // DISM's command ends then (FakeConsole::kRunsOn: never)
    bool succeeds;
    int steps;  // the result comes at this step after DISM was sent
};

void PrintTo(const DismCase& c, std::ostream* os) { *os << c.name; }

class DismEnd : public RepairFixture, public ::testing::WithParamInterface<DismCase> {};

TEST_P(DismEnd, ResultAndRecord) {
    const DismCase& c = GetParam();
    console.Script("DISM", c.output, c.runMs);
    RunToOnlineRepair();
    const int steps = StepUntil([this] { return !presenter.Prompts().empty(); }, 8000);
    EXPECT_EQ(steps, c.steps);
    ASSERT_EQ(presenter.Prompts().size(), 1u);
    EXPECT_EQ(L"prompt " + presenter.Prompts()[0].text, c.succeeds ? kSucceeded : kOnlineFailed);
    Step(100);
    EXPECT_EQ(presenter.Prompts().size(), 1u) << "one result";
    const Texts texts = log.Texts();
    const auto records = std::count_if(texts.begin(), texts.end(),
                                       [](const std::wstring& t) { return t.rfind(L"feedback ", 0) == 0; });
    EXPECT_EQ(records, c.succeeds ? 1 : 0);
    EXPECT_EQ(controller->OfferFeedbackOnClose(), !c.succeeds);
    EXPECT_EQ(State().phase, PhaseIdle);
}

const std::string kSuccessTail = Gbk(L" 还原操作已成功完成。\r\n操作成功完成。\r\n");
const std::string kErrorTail =
    Gbk(L"\r\n\r\n错误: 0x800f081f\r\n\r\n找不到源文件。\r\n\r\n可以在 C:\\Windows\\Logs\\DISM\\dism.log "
        L"上找到 DISM "
        L"日志文件\r\n");

INSTANTIATE_TEST_SUITE_P(
    Transcripts, DismEnd,
    ::testing::Values(
        // The success text follows the bar on its line; the command ends at once: the second step after.
        DismCase{"Success",
                 {{300, kDismBanner},
                  {800, kDismImage},
                  {2000, Frame("0.1", 1)},
                  {4000, Frame("62.3", 623)},
                  {6000, Frame("100.0", 1000) + kSuccessTail}},
                 6100,
                 true,
                 8},
        // The frame at 100.0 % and, a monitor step later, the error: a failure and no record.
        DismCase{"ErrorAfter100",
                 {{300, kDismBanner},
                  {800, kDismImage},
                  {2000, Frame("62.3", 623)},
                  {4000, Frame("100.0", 1000)},
                  {5500, kErrorTail}},
                 5600,
                 false,
                 5},
        DismCase{"Error14098After100",
                 {{300, kDismBanner + kDismImage},
                  {2000, Frame("100.0", 1000)},
                  {2900, Gbk(L"\r\n\r\n错误: 14098\r\n")}},
                 3000,
                 false,
                 2},
        DismCase{"ErrorBefore100",
                 {{300, kDismBanner + kDismImage}, {2000, Frame("10.0", 100)}, {3000, kErrorTail}},
                 3100,
                 false,
                 2},
        // Printing nothing: given up 61 steps after it was sent.
        DismCase{"Silence", {}, FakeConsole::kRunsOn, false, 61},
        // Never ending, even after 100.0: nothing succeeds while DISM runs; two hours after it was sent the
        // run ends as the online failure.
        DismCase{"AliveAfter100",
                 {{300, kDismBanner + kDismImage}, {2000, Frame("100.0", 1000) + kSuccessTail}},
                 FakeConsole::kRunsOn,
                 false,
                 7201},
        DismCase{"HungAt62",
                 {{300, kDismBanner + kDismImage}, {2000, Frame("62.3", 623)}},
                 FakeConsole::kRunsOn,
                 false,
                 7201},
        // Ended without its 100.0 frame and without an error text (ended from the task manager, crashed, or
        // an error text not known): the online failure two steps after its end, however long it ran before.
        DismCase{"EndedAt30Percent",
                 {{300, kDismBanner + kDismImage}, {2000, Frame("0.1", 1)}, {4000, Frame("30.0", 300)}},
                 6000,
                 false,
                 7},
        DismCase{"EndedAt30PercentAfterAnHour",
                 {{300, kDismBanner + kDismImage}, {2000, Frame("30.0", 300)}},
                 3600000,
                 false,
                 3601},
        // 62.3 % for forty minutes while it downloads, then on to its end: success, not before.
        DismCase{"StallAt62For40MinutesThenSuccess",
                 {{300, kDismBanner + kDismImage},
                  {2000, Frame("62.3", 623)},
                  {2400000, Frame("84.9", 849)},
                  {2430000, Frame("100.0", 1000) + kSuccessTail}},
                 2430500,
                 true,
                 2432},
        // The last frame handed over in two reads, cut inside "100.0"; or two frames in one read.
        DismCase{"Split100",
                 {{300, kDismBanner + kDismImage},
                  {2000, Frame("62.3", 623)},
                  {4000, Frame("100.0", 1000).substr(0, 30)},
                  {4200, Frame("100.0", 1000).substr(30) + kSuccessTail}},
                 4300,
                 true,
                 6},
        DismCase{"TwoFramesInOneRead",
                 {{300, kDismBanner + kDismImage},
                  {2000, Frame("62.3", 623)},
                  {4000, Frame("84.9", 849) + Frame("100.0", 1000) + kSuccessTail}},
                 4100,
                 true,
                 6},
        // English and UTF-8 consoles.
        DismCase{"EnglishSuccess",
                 {{300,
                   "\r\nDeployment Image Servicing and Management tool\r\nVersion: 10.0.19041.844\r\n\r\n"
                   "Image Version: 10.0.19045.3803\r\n\r\n"},
                  {2000, Frame("50.0", 500)},
                  {4000, Frame("100.0", 1000) + " The restore operation completed successfully.\r\n"
                                                "The operation completed successfully.\r\n"}},
                 4100,
                 true,
                 6},
        DismCase{"EnglishErrorAfter100",
                 {{300, "Image Version: 10.0.19045.3803\r\n\r\n"},
                  {2000, Frame("100.0", 1000)},
                  {2500, "\r\n\r\nError: 0x800f081f\r\n\r\nThe source files could not be found.\r\n"}},
                 2600,
                 false,
                 2},
        DismCase{"Utf8Success",
                 {{300, Utf8(L"\r\n部署映像服务和管理工具\r\n版本: 10.0.19041.844\r\n\r\n映像版本: "
                             L"10.0.19045.3803\r\n")},
                  {2000, Frame("50.0", 500)},
                  {4000, Frame("100.0", 1000) + Utf8(L" 还原操作已成功完成。\r\n")}},
                 4100,
                 true,
                 6},
        DismCase{"Utf8ErrorAfter100",
                 {{300, Utf8(L"映像版本: 10.0.19045.3803\r\n")},
                  {2000, Frame("100.0", 1000)},
                  {2500, Utf8(L"\r\n\r\n错误: 0x800f081f\r\n")}},
                 2600,
                 false,
                 2}),
    [](const ::testing::TestParamInfo<DismCase>& info) { return info.param.name; });

// A second online repair in the same session starts with its own counts: it neither ends early nor inherits
// the first one's 100.0 frame.
TEST_F(RepairFixture, SecondOnlineRepairCountsFromItsStart) {
    console.Script("DISM", {{300, kDismBanner + kDismImage}, {2000, Frame("62.3", 623)}}, 3000);
    RunToOnlineRepair();
    ASSERT_NE(StepUntil([this] { return !presenter.Prompts().empty(); }, 100), -1);
    console.Script("DISM", {{300, kDismBanner + kDismImage}, {2000, Frame("62.3", 623)}},
                   FakeConsole::kRunsOn);
    controller->OnBnClickedLocal();
    EndSfc(std::string(3001, 'x'));
    Step();
    ASSERT_EQ(State().phase, PhaseOnlineRepair);
    EXPECT_EQ(State().onlineSteps, 0);
    EXPECT_FALSE(State().hundredSeen);
    EXPECT_EQ(StepUntil([this] { return presenter.Prompts().size() > 1; }, 8000), 7201);
}

TEST(DismTranscripts, FrameLayout) {
    EXPECT_EQ(Frame("0.1", 1), "\r[                           0.1%                           ]");
    EXPECT_EQ(Frame("62.3", 623), "\r[===========================62.3%====                      ]");
    EXPECT_EQ(Frame("100.0", 1000), "\r[==========================100.0%==========================]");
}

// sfc's verdict through a whole run: sfc, the hand-over, DISM, and sfc once more when the first left files
// unrepaired. The report's verdict line is the only difference between the rows.
struct VerdictRunCase {
    const char* name;
    std::string firstSfc;
    enum Online { DismSucceeds, DismFails, NoNetwork } online;
    std::string secondSfc;  // empty: no second sfc expected
    std::wstring prompt;    // the one prompt that ends the run
    int records;
};

void PrintTo(const VerdictRunCase& c, std::ostream* os) { *os << c.name; }

const std::wstring kCbsLogPrompt =
    L"prompt 部分系统文件已损坏且无法修复，详细信息记录在 C:\\windows\\Logs\\CBS\\CBS.log "
    L"中。建议您备份数据后重装系统";
const std::wstring kRestartPrompt =
    L"prompt 有一个系统修复正在等待重新启动电脑才能完成，请重新启动电脑后再运行本工具。";

// Chinese wording of these verdicts is not confirmed: written as it most likely reads.
const std::string kUnrepairedZh =
    ChineseReport(L"Windows 资源保护找到了损坏文件，但无法修复其中某些文件。").Whole();
const std::string kNotPerformedZh = ChineseReport(L"Windows 资源保护无法执行请求的操作。").Whole();
const std::string kUnrepairedEn = [] {
    SfcReport report = EnglishReport();
    report.result = L"Windows Resource Protection found corrupt files but was unable to fix some of them.";
    return report.Whole();
}();
const std::string kPendingEn = Utf16(
    L"\r\nThere is a system repair pending which requires reboot to complete.  Restart Windows and run sfc "
    L"again.\r\r\n");
const std::string kDismSuccess = kDismBanner + kDismImage + Frame("100.0", 1000) + kSuccessTail;

class VerdictRun : public RepairFixture, public ::testing::WithParamInterface<VerdictRunCase> {};

TEST_P(VerdictRun, DecidesTheEnd) {
    const VerdictRunCase& c = GetParam();
    console.Script("ping", {{30, kPingReply}});
    StartUpAnswered();
    console.Script("sfc", {{20000, c.firstSfc}});
    if (c.online == VerdictRunCase::NoNetwork) { console.Script("ping", {{30, kPingTimeout}}); }
    console.Script(
        "DISM", {{300, c.online == VerdictRunCase::DismSucceeds ? kDismSuccess : kDismBanner + kDismImage}},
        c.online == VerdictRunCase::DismSucceeds ? 400 : 2000);
    controller->OnBnClickedLocal();
    // sfc's end, the hand-over and DISM's end: each before the second sfc starts.
    ASSERT_NE(
        StepUntil([this] { return State().phase == PhaseOnlineRepair || !presenter.Prompts().empty(); }, 200),
        -1);
    console.Script("sfc", {{20000, c.secondSfc}});
    const int steps = StepUntil([this] { return !presenter.Prompts().empty(); }, 300);
    ASSERT_NE(steps, -1);
    ASSERT_EQ(presenter.Prompts().size(), 1u);
    EXPECT_EQ(L"prompt " + presenter.Prompts()[0].text, c.prompt);
    EXPECT_EQ(presenter.Prompts()[0].kind, 3);
    EXPECT_EQ(log.Count(kSendSfc), c.secondSfc.empty() ? 1u : 2u);
    if (!c.secondSfc.empty()) {
        // The second sfc runs under the overlay of the run, with the local status and its own estimate.
        EXPECT_GE(steps, 20) << "judged at the end of its command, not before";
        EXPECT_EQ(State().localPass, 2);
    }
    Step(50);
    EXPECT_EQ(presenter.Prompts().size(), 1u) << "one result";
    EXPECT_EQ(log.Count(kSendDism), c.online == VerdictRunCase::NoNetwork ? 0u : 1u);
    const Texts texts = log.Texts();
    const auto records = std::count_if(texts.begin(), texts.end(),
                                       [](const std::wstring& t) { return t.rfind(L"feedback ", 0) == 0; });
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(controller->OfferFeedbackOnClose(), c.records == 0);
    EXPECT_EQ(State().phase, PhaseIdle);
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(State().runActive);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, VerdictRun,
    ::testing::Values(
        VerdictRunCase{"CleanNoSecondSfc", kClean.Whole(), VerdictRunCase::DismSucceeds, "", kSucceeded, 1},
        VerdictRunCase{"RepairedNoSecondSfc", kRepaired.Whole(), VerdictRunCase::DismSucceeds, "", kSucceeded,
                       1},
        VerdictRunCase{"NoVerdictNoSecondSfc", std::string(3001, 'x'), VerdictRunCase::DismSucceeds, "",
                       kSucceeded, 1},
        VerdictRunCase{"UnrepairedThenClean", kUnrepairedZh, VerdictRunCase::DismSucceeds, kClean.Whole(),
                       kSucceeded, 1},
        VerdictRunCase{"UnrepairedThenRepaired", kUnrepairedZh, VerdictRunCase::DismSucceeds,
                       kRepaired.Whole(), kSucceeded, 1},
        VerdictRunCase{"UnrepairedTwice", kUnrepairedZh, VerdictRunCase::DismSucceeds, kUnrepairedZh,
                       kCbsLogPrompt, 0},
        VerdictRunCase{"UnrepairedTwiceEnglish", kUnrepairedEn, VerdictRunCase::DismSucceeds, kUnrepairedEn,
                       kCbsLogPrompt, 0},
        VerdictRunCase{"NotPerformedThenClean", kNotPerformedZh, VerdictRunCase::DismSucceeds, kClean.Whole(),
                       kSucceeded, 1},
        VerdictRunCase{"UnrepairedThenNotPerformed", kUnrepairedZh, VerdictRunCase::DismSucceeds,
                       kNotPerformedZh, kCbsLogPrompt, 0},
        // DISM's repairs may leave one waiting for a restart: sfc then says so.
        VerdictRunCase{"UnrepairedThenRestartPending", kUnrepairedZh, VerdictRunCase::DismSucceeds,
                       kPendingEn, kRestartPrompt, 0},
        // Without DISM's success there is no second sfc: the result as before.
        VerdictRunCase{"UnrepairedDismFails", kUnrepairedZh, VerdictRunCase::DismFails, "", kOnlineFailed, 0},
        VerdictRunCase{"UnrepairedNoNetwork", kUnrepairedZh, VerdictRunCase::NoNetwork, "", kNetworkMissing,
                       0}),
    [](const ::testing::TestParamInfo<VerdictRunCase>& info) { return info.param.name; });

// sfc stops at once because a repair waits for a restart: the prompt says to restart, nothing else runs, and
// LOCAL starts a new run afterwards.
struct PendingCase {
    const char* name;
    std::string output;
    int64_t atMs;
};

void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }

class RestartPending : public RepairFixture, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(RestartPending, AsksForARestart) {
    const PendingCase& c = GetParam();
    StartUpAnswered();
    console.Script("sfc", {{c.atMs, c.output}});
    controller->OnBnClickedLocal();
    const size_t mark = log.Size();
    ASSERT_NE(StepUntil([this] { return !presenter.Prompts().empty(); }, 200), -1);
    const Texts texts = TextsSince(mark);
    const Texts end(texts.end() - 4, texts.end());
    EXPECT_EQ(end, (Texts{kRestartPrompt, L"overlay close", L"clear", L"LOCAL on"}));
    Step(100);
    EXPECT_EQ(presenter.Prompts().size(), 1u);
    EXPECT_EQ(log.Count(kSendPing), 1u) << "no hand-over";
    EXPECT_EQ(log.Count(kSendDism), 0u);
    EXPECT_TRUE(controller->OfferFeedbackOnClose()) << "no record";
    EXPECT_EQ(State().phase, PhaseIdle);
    EXPECT_EQ(progress.StatusText(), L"");
    // LOCAL is usable again.
    console.Script("sfc", {});
    controller->OnBnClickedLocal();
    EXPECT_EQ(log.Count(kSendSfc), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RestartPending,
    ::testing::Values(PendingCase{"EnglishAtOnce", kPendingEn, 300},
                      PendingCase{
                          "ChineseAtOnce",
                          Utf16(L"\r\n有一个系统修复挂起，需要重新启动才能完成。重新启动 Windows 并再次运行 "
                                L"sfc。\r\r\n"),
                          300},
                      PendingCase{"ChineseInGbk", Gbk(L"\r\n系统修复挂起，需要重启才能完成。\r\n"), 300},
                      // Late and short (the estimate past 2 %): still the restart, not a completed repair.
                      PendingCase{"EnglishAfter30s", kPendingEn, 30000}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace repair_test
