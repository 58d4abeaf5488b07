// Whole repair runs driven monitor step by monitor step on virtual time.
#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "tests/repair/RepairFixture.h"

namespace repair_test {
namespace {

using Texts = std::vector<std::wstring>;
using Entries = std::vector<LogEntry>;

std::wstring Feedback(int64_t nowMs, int deviceText) {
    return L"feedback 10027 1.6.22.1104 1 " + std::to_wstring(VirtualClock::kEpochSeconds + nowMs / 1000) +
           L" " + std::to_wstring(deviceText);
}

// sfc writes UTF-16LE into a pipe; only the size of its output counts.
std::string SfcFinalOutput() {
    std::string bytes;
    while (bytes.size() < 3001) { bytes += std::string("V\0e\0r\0i\0f\0y\0 \0", 14); }
    bytes.resize(3001);
    return bytes;
}

class RepairRun : public RepairFixture {};

const std::string kPingExpired = Gbk(L"来自 10.0.0.1 的回复: TTL 传输中过期。\r\n");
const std::string kPingUnreachable = Gbk(L"来自 192.168.1.5 的回复: 无法访问目标主机。\r\n");

// The typical repair: start-up ping, LOCAL, the timed estimate, sfc's end, the hand-over with ping, idle wait
// and pause, DISM's percentages, and success at the step after "100.0".
TEST_F(RepairRun, SuccessWithNetworkStepByStep) {
    controller->SetScale(1.25f);
    console.Script("ping", {{30, kPingReply}});
    console.Script("DISM",
                   {{1000, Gbk(L"部署映像服务和管理工具\r\n版本: 10.0.19045.1\r\n\r\n") + kImageVersionLine},
                    {3000, "[=====                      10.0%                          ]"},
                    {5000, kDismDone + Gbk(L"还原操作已成功完成。\r\n")},
                    {5500, Gbk(L"操作成功完成。\r\n")}});
    console.cpuReadings = {0.25, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0};

    // Start-up: the first output of the ping enables LOCAL.
    StartUp();
    Step(3);
    EXPECT_EQ(
        log.Entries(),
        (Entries{{0, L"LOCAL off"}, {0, L"open"}, {0, L"callback"}, {0, kSendPing}, {30, L"LOCAL on"}}));
    EXPECT_EQ(console.sentLengths, std::vector<int>{21});

    // LOCAL clicked at 3 s.
    size_t mark = log.Size();
    controller->OnBnClickedLocal();
    EXPECT_EQ(TextsSince(mark),
              (Texts{L"LOCAL off", L"overlay new", L"clear", L"wow64 off", kSendSfc, L"overlay run"}));
    EXPECT_EQ(console.sentLengths.back(), 13);
    EXPECT_EQ(progress.StatusText(), kLocalStatus);
    EXPECT_EQ(progress.ProgressText(), L"0%");

    // The timed estimate: n % at step 7n + 1; every step asks whether sfc's command is still alive.
    for (int step = 1; step <= 700; ++step) {
        Step();
        const int expected = std::min((step - 1) / 7, 99);
        ASSERT_EQ(progress.Percent(), expected) << "step " << step;
        ASSERT_EQ(progress.ProgressText(), std::to_wstring(expected) + L"%") << "step " << step;
        ASSERT_EQ(log.Count(L"state?"), static_cast<size_t>(step)) << "step " << step;
    }
    EXPECT_EQ(progress.StatusText(), kLocalStatus);

    // sfc's final output completes nothing while its command runs; its end, found at two steps, does.
    console.Deliver(SfcFinalOutput());
    EXPECT_EQ(progress.Percent(), 99);
    console.EndCommand();
    Step();
    EXPECT_EQ(progress.Percent(), 99);
    Step();
    EXPECT_EQ(progress.Percent(), 100);
    EXPECT_EQ(progress.ProgressText(), L"100%");

    // The hand-over, all in the next step.
    const int64_t t = clock.NowMs();
    ASSERT_EQ(t, 705000);
    mark = log.Size();
    Step();
    // The ping's answer at 30 ms is seen at the first look at 250 ms; LOCAL stays off, the run goes on.
    EXPECT_EQ(log.Since(mark), (Entries{{t, L"name?"},
                                        {t, kSendPing},
                                        {t + 250, L"cpu TiWorker.exe"},
                                        {t + 5250, L"cpu TiWorker.exe"},
                                        {t + 10250, L"cpu TiWorker.exe"},
                                        {t + 15250, L"cpu TiWorker.exe"},
                                        {t + 20250, L"cpu TiWorker.exe"},
                                        {t + 25250, L"cpu TiWorker.exe"},
                                        {t + 30250, L"cpu TiWorker.exe"},
                                        {t + 35250, L"cpu TiWorker.exe"},
                                        {t + 35250, L"clear"},
                                        {t + 45250, kSendDism}}));
    EXPECT_EQ(console.sentLengths.back(), 43);
    EXPECT_EQ(State().phase, PhaseOnlineRepair);
    EXPECT_EQ(progress.StatusText(), kOnlineStatus);
    EXPECT_EQ(progress.Percent(), 0);
    EXPECT_TRUE(State().imageVersionSeen);

    // DISM's percentages; "100.0" arrives at t + 50250 and DISM's command ends at t + 50750. Every step looks
    // at its command; success at the second step that finds it ended.
    mark = log.Size();
    const int steps = StepUntil([this] { return !presenter.Prompts().empty(); }, 100);
    EXPECT_EQ(steps, 7);
    Entries expected;
    for (int64_t at = t + 46250; at <= t + 52250; at += 1000) { expected.push_back({at, L"state?"}); }
    const int64_t end = t + 52250;
    expected.insert(expected.end(), {{end, L"overlay close"},
                                     {end, kSucceeded},
                                     {end, L"LOCAL on"},
                                     {end, L"clear"},
                                     {end, Feedback(end, 1)}});
    EXPECT_EQ(log.Since(mark), expected);
    ASSERT_EQ(presenter.Prompts().size(), 1u);
    EXPECT_EQ(presenter.Prompts()[0].scale, 1.25f);
    EXPECT_EQ(presenter.Prompts()[0].kind, 3);
    EXPECT_EQ(State().phase, PhaseIdle);
    EXPECT_FALSE(controller->OfferFeedbackOnClose());
    EXPECT_TRUE(button.Enabled());

    // Nothing more happens; closing the panel clears, reverts and closes the console.
    mark = log.Size();
    Step(100);
    EXPECT_TRUE(TextsSince(mark).empty());
    ShutDown();
    EXPECT_EQ(TextsSince(mark), (Texts{L"clear", L"wow64 revert", L"close"}));
    EXPECT_FALSE(MonitorRunning());
}

// On "Microsoft Windows 7" the completed local repair is reported as success at once; the network check, the
// idle wait on TrustedInstaller.exe and DISM still follow and give their own result.
TEST_F(RepairRun, Windows7SucceedsAtHandOverThenRunsOnline) {
    console.systemName = "Microsoft Windows 7";
    console.Script("ping", {{30, kPingReply}});
    console.Script("DISM", {{1000, kImageVersionLine + kDismDone}});
    controller->SetDeviceType(1);
    StartUpAnswered();
    controller->OnBnClickedLocal();
    EndSfc(SfcFinalOutput());

    const int64_t t = clock.NowMs();
    size_t mark = log.Size();
    Step();
    const Texts cpu(6, L"cpu TrustedInstaller.exe");
    // LOCAL stays off: the run goes on after its success.
    Texts expected{L"name?", L"overlay close", kSucceeded, L"clear", Feedback(t, 2), kSendPing};
    expected.insert(expected.end(), cpu.begin(), cpu.end());
    expected.insert(expected.end(), {L"clear", kSendDism});
    EXPECT_EQ(TextsSince(mark), expected);
    EXPECT_EQ(State().phase, PhaseOnlineRepair);

    mark = log.Size();
    Step(2);
    EXPECT_EQ(TextsSince(mark), (Texts{L"state?", L"state?", L"overlay close", kSucceeded, L"LOCAL on",
                                       L"clear", Feedback(clock.NowMs() - 1000, 2)}));
    EXPECT_EQ(presenter.Prompts().size(), 2u);
}

// On "Microsoft Windows 7" without network the notice follows the success of the local repair as a result of
// its own: the prompt shows, the run ends (idle, console cleared, LOCAL enabled) and nothing more happens.
TEST_F(RepairRun, Windows7WithoutNetworkGivesTheNoticeAfterTheSuccess) {
    console.systemName = "Microsoft Windows 7";
    console.Script("ping", {{30, kPingReply}});
    StartUpAnswered();
    console.Script("ping", {});
    controller->OnBnClickedLocal();
    EndSfc(SfcFinalOutput());

    const int64_t t = clock.NowMs();
    const size_t mark = log.Size();
    Step();
    // The ping ended without an answer: two looks find it ended.
    EXPECT_EQ(TextsSince(mark),
              (Texts{L"name?", L"overlay close", kSucceeded, L"clear", Feedback(t, 1), kSendPing, L"state?",
                     L"state?", kNetworkMissing, L"overlay close", L"clear", L"LOCAL on"}));
    EXPECT_EQ(State().phase, PhaseIdle);
    EXPECT_TRUE(button.Enabled());
    const size_t after = log.Size();
    Step(100);
    EXPECT_EQ(log.Size(), after);
}

// Windows 7's DISM has no /RestoreHealth: after its banner it prints "错误: 87" (English "Error: 87") and
// ends. After the success at the hand-over that ends the run without a second prompt or record; any other
// error is the online failure. LOCAL stays off until the run has ended.
struct Windows7DismCase {
    const char* name;
    std::vector<FakeConsole::Piece> output;
    bool quiet;
};

void PrintTo(const Windows7DismCase& c, std::ostream* os) { *os << c.name; }

class Windows7Dism : public RepairFixture, public ::testing::WithParamInterface<Windows7DismCase> {};

const std::string kDism7Banner =
    Gbk(L"\r\n部署映像服务和管理工具\r\n版本: 6.1.7600.16385\r\n\r\n映像版本: 6.1.7601.17514\r\n\r\n");

TEST_P(Windows7Dism, EndsTheRun) {
    const Windows7DismCase& c = GetParam();
    console.systemName = "Microsoft Windows 7";
    console.Script("ping", {{30, kPingReply}});
    console.Script("DISM", c.output);
    StartUpAnswered();
    controller->OnBnClickedLocal();
    EndSfc(SfcFinalOutput());
    // A click while the hand-over goes on (its overlay closed with the success) starts nothing.
    clock.After(10000, [this] { controller->OnBnClickedLocal(); });
    const size_t mark = log.Size();
    Step();
    ASSERT_EQ(log.Count(kSendDism), 1u);
    EXPECT_EQ(log.Count(kSendSfc), 1u);
    EXPECT_EQ(presenter.OverlayCount(), 1u);
    ASSERT_NE(StepUntil([this] { return State().phase == PhaseIdle; }, 100), -1);
    Step(20);

    const Texts texts = TextsSince(mark);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"LOCAL on"), 1) << "only at the end of the run";
    EXPECT_EQ(texts.back(), L"LOCAL on");
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(State().runActive);
    ASSERT_EQ(presenter.Prompts().size(), c.quiet ? 1u : 2u);
    if (!c.quiet) { EXPECT_EQ(L"prompt " + presenter.Prompts()[1].text, kOnlineFailed); }
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::wstring& t) { return t.rfind(L"feedback ", 0) == 0; }),
              1)
        << "the record of the success at the hand-over only";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, Windows7Dism,
    ::testing::Values(
        Windows7DismCase{
            "UnknownOption",
            {{300, kDism7Banner}, {500, Gbk(L"\r\n错误: 87\r\n\r\nrestorehealth 选项未知。\r\n")}},
            true},
        Windows7DismCase{"UnknownOptionEnglish",
                         {{300,
                           "\r\nDeployment Image Servicing and Management tool\r\nVersion: 6.1.7600.16385\r\n"
                           "\r\nImage Version: 6.1.7601.17514\r\n\r\n\r\nError: 87\r\n\r\nThe "
                           "restorehealth option is unknown.\r\n"}},
                         true},
        Windows7DismCase{
            "UnknownOptionCodeCut", {{300, kDism7Banner + Gbk(L"\r\n错误: 8")}, {400, Gbk(L"7\r\n")}}, true},
        Windows7DismCase{"UnknownOptionCodeAtTheEnd", {{300, kDism7Banner + Gbk(L"\r\n错误: 87")}}, true},
        Windows7DismCase{"OtherError", {{300, kDism7Banner + Gbk(L"\r\n错误: 0x800f081f\r\n")}}, false},
        Windows7DismCase{"EndedWithoutAWord", {{300, kDism7Banner}}, false}),
    [](const ::testing::TestParamInfo<Windows7DismCase>& info) { return info.param.name; });

// DISM sitting at one percentage for hours (62.3 % while it downloads) is not a success: the overlay keeps
// its percentage, and only DISM's end decides.
TEST_F(RepairRun, LongStallIsNoSuccess) {
    RunToOnlineRepair();
    console.Deliver(kImageVersionLine + "[=====       50.0%        ]");
    const size_t mark = log.Size();
    Step(3000);
    const Texts texts = TextsSince(mark);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"state?"), 3000);
    EXPECT_EQ(texts.size(), 3000u) << "nothing but the looks at DISM's command";
    EXPECT_EQ(progress.Percent(), 50);
    EXPECT_EQ(progress.StatusText(), kOnlineStatus);
    EXPECT_EQ(State().phase, PhaseOnlineRepair);
    console.Deliver(kDismDone);
    console.EndCommand();
    Step(2);
    EXPECT_EQ(TextsSince(mark).back(), Feedback(clock.NowMs() - 1000, 1));
    EXPECT_EQ(log.Count(kSucceeded), 1u);
}

// DISM that prints nothing is given up in the 61st step after it was sent.
TEST_F(RepairRun, DismSilentFor61StepsFails) {
    RunToOnlineRepair();
    EXPECT_EQ(State().tick, 1);
    const size_t mark = log.Size();
    Step(60);
    EXPECT_EQ(TextsSince(mark), Texts(60, L"state?")) << "DISM's command still runs";
    EXPECT_EQ(State().tick, 61);
    Step();
    EXPECT_EQ(TextsSince(mark).size(), 65u);
    const Texts texts = TextsSince(mark);
    EXPECT_EQ(Texts(texts.end() - 4, texts.end()),
              (Texts{kOnlineFailed, L"overlay close", L"clear", L"LOCAL on"}));
    EXPECT_EQ(State().phase, PhaseIdle);
    EXPECT_EQ(progress.StatusText(), L"");
    EXPECT_TRUE(controller->OfferFeedbackOnClose());
}

// DISM without its image-version line fails as soon as its percentage passes 5.
TEST_F(RepairRun, DismWithoutImageVersionFailsAbove5Percent) {
    RunToOnlineRepair();
    console.Deliver("[==   5.0%   ]");
    size_t mark = log.Size();
    Step(3);
    EXPECT_EQ(TextsSince(mark), Texts(3, L"state?")) << "DISM's command still runs";
    mark = log.Size();
    console.Deliver("[==   6.0%   ]");
    Step();
    EXPECT_EQ(TextsSince(mark), (Texts{kOnlineFailed, L"overlay close", L"clear", L"LOCAL on"}));
}

// The answer of the hand-over's ping: "TTL=" counts while the ping runs, up to its end or 6 s, looked at
// every 250 ms; the idle wait (network) or the notice (none) begins at decidedAtMs after the hand-over began.
struct PingCase {
    const char* name;
    std::vector<FakeConsole::Piece> output;
    int64_t endsAfterMs;
    bool lateAnswerDuringNotice;
    bool network;
    int64_t decidedAtMs;
};

void PrintTo(const PingCase& c, std::ostream* os) { *os << c.name; }

class PingAnswer : public RepairFixture, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingAnswer, DecidesOnlineRepair) {
    const PingCase& c = GetParam();
    StartUpAnswered();
    console.Script("ping", c.output, c.endsAfterMs);
    controller->OnBnClickedLocal();
    EndSfc(SfcFinalOutput());
    if (c.lateAnswerDuringNotice) {
        presenter.duringPrompt = [this](const std::wstring&) { console.Deliver(kPingReply); };
    }
    const int64_t t = clock.NowMs();
    const size_t mark = log.Size();
    Step();

    // The looks at the ping's command aside; LOCAL stays off while the run goes on.
    Entries actual;
    for (const LogEntry& entry : log.Since(mark)) {
        if (entry.text != L"state?") { actual.push_back(entry); }
    }
    Entries expected{{t, L"name?"}, {t, kSendPing}};
    const int64_t at = t + c.decidedAtMs;
    if (c.network) {
        expected.push_back({at, L"cpu TiWorker.exe"});
        actual.resize(std::min(actual.size(), expected.size()));
        EXPECT_EQ(actual, expected);
        EXPECT_TRUE(State().networkAvailable);
        return;
    }
    // No network: the notice, then the overlay closes, the console is cleared and LOCAL enabled again.
    expected.insert(expected.end(),
                    {{at, kNetworkMissing}, {at, L"overlay close"}, {at, L"clear"}, {at, L"LOCAL on"}});
    EXPECT_EQ(actual, expected);
    EXPECT_FALSE(State().networkAvailable);
    EXPECT_EQ(State().phase, PhaseIdle);
    EXPECT_TRUE(controller->OfferFeedbackOnClose());
    EXPECT_TRUE(button.Enabled());
    const size_t after = log.Size();
    Step(100);
    EXPECT_EQ(log.Size(), after);
}

constexpr int64_t kWithLastPiece = FakeConsole::kEndsWithLastPiece;

INSTANTIATE_TEST_SUITE_P(
    HandOver, PingAnswer,
    ::testing::Values(
        PingCase{"ReplyAt30ms", {{30, kPingReply}}, 3100, false, true, 250},
        // A slow resolver: the first echo after almost 6 s still counts.
        PingCase{"ReplyAt5900ms", {{5900, kPingReply}}, 9000, false, true, 6000},
        PingCase{
            "ReplyAt2500msAfterTimeout", {{2000, kPingTimeout}, {2500, kPingReply}}, 5000, false, true, 2500},
        PingCase{"ReplyJustBeforeTheEnd", {{2900, kPingReply}}, 2900, false, true, 3000},
        PingCase{"ReplyAfter6000ms", {{6500, kPingReply}}, kWithLastPiece, true, false, 6000},
        // Ping ended without an echo: decided at the second look that finds it ended.
        PingCase{"TimeoutTextOnly",
                 {{500, kPingTimeout}, {1500, kPingTimeout}},
                 kWithLastPiece,
                 false,
                 false,
                 1750},
        PingCase{"NoOutputEndsAtOnce", {}, kWithLastPiece, false, false, 500},
        PingCase{"NoOutputRunsOn", {}, FakeConsole::kRunsOn, false, false, 6000},
        PingCase{"EnglishReply",
                 {{30, "Reply from 93.184.216.34: bytes=32 time=7ms TTL=56\r\n"}},
                 kWithLastPiece,
                 false,
                 true,
                 250},
        // "TTL" without "=": no echo reply.
        PingCase{"ExpiredInTransit", {{30, kPingExpired}}, kWithLastPiece, false, false, 500},
        PingCase{"HostUnreachable", {{30, kPingUnreachable}}, 4000, false, false, 4250}),
    [](const ::testing::TestParamInfo<PingCase>& info) { return info.param.name; });

// sfc never sent (redirection could not be switched off, or the console could not start the command): the run
// fails at the first monitor step, without asking for a process.
class SfcNotSent : public RepairFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SfcNotSent, FailsAtFirstStep) {
    const bool wow64Fails = GetParam();
    console.wow64Result = !wow64Fails;
    console.sendResult = wow64Fails;
    StartUpAnswered();
    size_t mark = log.Size();
    const int64_t clicked = clock.NowMs();
    controller->OnBnClickedLocal();
    Texts click{L"LOCAL off", L"overlay new", L"clear", L"wow64 off", L"overlay run"};
    if (!wow64Fails) { click.insert(click.begin() + 4, kSendSfc); }
    EXPECT_EQ(TextsSince(mark), click);
    mark = log.Size();
    EXPECT_EQ(StepUntil([this] { return !presenter.Prompts().empty(); }, 200), 1);
    EXPECT_EQ(log.Since(mark), (Entries{{clicked, kLocalFailed},
                                        {clicked, L"overlay close"},
                                        {clicked, L"clear"},
                                        {clicked, L"LOCAL on"}}));
    EXPECT_EQ(progress.StatusText(), L"");
    EXPECT_EQ(State().phase, PhaseIdle);
}

INSTANTIATE_TEST_SUITE_P(Click, SfcNotSent, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("RedirectionStaysOn") : std::string("SendFails");
                         });

// One step finds an online failure (no image version above 5 %) and "100.0": only the failure is reported,
// and no result record is sent.
TEST_F(RepairRun, TwoResultsInOneStepReportOne) {
    RunToOnlineRepair();
    console.Deliver(kDismDone);
    const size_t mark = log.Size();
    Step();
    EXPECT_EQ(TextsSince(mark), (Texts{kOnlineFailed, L"overlay close", L"clear", L"LOCAL on"}));
    EXPECT_TRUE(controller->OfferFeedbackOnClose());
    Step(10);
    EXPECT_EQ(presenter.Prompts().size(), 1u);
}

// The monitor and the output thread find a failure of the same online repair at the same moment: one prompt.
TEST_F(RepairRun, SimultaneousResultsOfOneRepairReportOne) {
    RunToOnlineRepair();
    bool outputChecked = false;
    presenter.duringPrompt = [&](const std::wstring&) {
        // The output thread had checked the phase just before the monitor's handler changed it.
        if (std::exchange(outputChecked, true)) { return; }
        CRepairControllerTestAccess::CheckOnlineError(*controller, "\n" + kErrorLine);
    };
    Step(61);
    EXPECT_TRUE(outputChecked);
    ASSERT_EQ(presenter.Prompts().size(), 1u);
    EXPECT_EQ(log.Count(L"overlay close"), 1u);
}

// sfc refuses at once: its short piece fails nothing by itself; the steps that find its command ended do, and
// the overlay of this run closes after the prompt.
TEST_F(RepairRun, ImmediateRefusalFailsAtTheEndOfItsCommand) {
    console.Script("sfc", {{-1, Gbk(L"您必须是管理员才能运行 sfc 实用程序。")}});
    StartUpAnswered();
    size_t mark = log.Size();
    controller->OnBnClickedLocal();
    EXPECT_EQ(TextsSince(mark),
              (Texts{L"LOCAL off", L"overlay new", L"clear", L"wow64 off", kSendSfc, L"overlay run"}));
    mark = log.Size();
    Step(2);
    EXPECT_EQ(TextsSince(mark),
              (Texts{L"state?", L"state?", kLocalFailed, L"overlay close", L"clear", L"LOCAL on"}));
    ASSERT_EQ(presenter.OverlayCount(), 1u);
    EXPECT_TRUE(presenter.Overlay(0)->closed);
}

// A click while the overlay of the run is open does nothing; after the run a click starts a new run from 0 %
// with a new overlay, and the previous one is released.
TEST_F(RepairRun, LocalClickedDuringAndAfterRun) {
    console.Script("ping", {});
    StartUpAnswered();
    presenter.duringOverlay = [this] { controller->OnBnClickedLocal(); };
    size_t mark = log.Size();
    controller->OnBnClickedLocal();
    EXPECT_EQ(TextsSince(mark),
              (Texts{L"LOCAL off", L"overlay new", L"clear", L"wow64 off", kSendSfc, L"overlay run"}));
    EXPECT_FALSE(State().overlayOpen);

    // The run ends without network at 100 %.
    EndSfc(SfcFinalOutput());
    Step();
    EXPECT_EQ(log.Count(kNetworkMissing), 1u);
    EXPECT_EQ(progress.Percent(), 100);

    mark = log.Size();
    controller->OnBnClickedLocal();
    EXPECT_EQ(TextsSince(mark), (Texts{L"LOCAL off", L"overlay new", L"overlay released", L"clear",
                                       L"wow64 off", kSendSfc, L"overlay run"}));
    EXPECT_EQ(presenter.OverlayCount(), 2u);
    EXPECT_EQ(progress.Percent(), 0);
    EXPECT_EQ(progress.ProgressText(), L"0%");
    EXPECT_EQ(progress.StatusText(), kLocalStatus);
    EXPECT_TRUE(State().localRunning);
    EXPECT_EQ(State().tick, 0);
    EXPECT_EQ(State().localPercent, 0);

    // From 0 %, an immediate refusal of sfc is recognised.
    mark = log.Size();
    Step();
    EXPECT_EQ(TextsSince(mark), (Texts{L"state?"}));
    console.Deliver("x");
    console.EndCommand();
    Step(2);
    EXPECT_EQ(TextsSince(mark), (Texts{L"state?", L"state?", L"state?", kLocalFailed, L"overlay close",
                                       L"clear", L"LOCAL on"}));
}

// The start-up ping prints its replies one a second, and the user may press LOCAL at the first: a later
// reply's request for LOCAL that is overtaken by the click must not switch LOCAL on again for the whole run.
// The click comes on a thread of its own while that reply's request is on its way.
TEST_F(RepairRun, AStartUpReplyOvertakenByTheClickLeavesLocalOff) {
    console.Script("ping", {});
    StartUpAnswered();
    std::thread click;
    std::atomic<bool> clicked{false};
    button.beforeChange = [&](bool enable) {
        if (!enable || click.joinable()) { return; }
        click = std::thread([&] {
            controller->OnBnClickedLocal();
            clicked = true;
        });
        // Long enough for the click to run to its end, unless the run state holds it until this request is
        // in.
        test_support::WaitUntil([&] { return clicked.load(); }, 300, kRepairPollMs);
    };
    console.Deliver(kPingReply);
    ASSERT_TRUE(click.joinable());
    click.join();
    button.beforeChange = nullptr;
    EXPECT_TRUE(State().runActive);
    EXPECT_FALSE(button.Enabled()) << "LOCAL on while the run goes on";
}

// The same reply, arriving after the click has claimed the run and while it is starting it (it clears the
// console before it sends sfc).
TEST_F(RepairRun, AStartUpReplyDuringTheStartOfARunLeavesLocalOff) {
    console.Script("ping", {});
    StartUpAnswered();
    console.duringClear = [this] { console.Deliver(kPingReply); };
    controller->OnBnClickedLocal();
    EXPECT_TRUE(State().runActive);
    EXPECT_FALSE(button.Enabled()) << "LOCAL on while the run goes on";
}

// A second online repair after one that ended on "100.0" starts from an empty percentage text and does not
// complete at its first step.
TEST_F(RepairRun, SecondOnlineRepairStartsWithoutOldPercentText) {
    console.Script("DISM", {{100, kImageVersionLine + kDismDone}});
    RunToOnlineRepair();
    Step(2);
    ASSERT_EQ(log.Count(kSucceeded), 1u);
    EXPECT_EQ(State().onlinePercentText, "100.0");

    console.Script("DISM", {}, FakeConsole::kRunsOn);
    controller->OnBnClickedLocal();
    EndSfc(SfcFinalOutput());
    Step();
    ASSERT_EQ(State().phase, PhaseOnlineRepair);
    EXPECT_EQ(State().onlinePercentText, "");
    Step(5);
    EXPECT_EQ(log.Count(kSucceeded), 1u);
    EXPECT_EQ(State().phase, PhaseOnlineRepair);
}

TEST_F(RepairRun, StartUpWithoutConsole) {
    console.openResult = 0;
    StartUp();
    EXPECT_EQ(log.Texts(), (Texts{L"LOCAL off", L"open"}));
    EXPECT_EQ(State().phase, PhaseIdle);
    EXPECT_FALSE(button.Enabled());
    ShutDown();
    EXPECT_EQ(log.Texts(), (Texts{L"LOCAL off", L"open"}));
    EXPECT_FALSE(MonitorRunning());
}

TEST_F(RepairRun, DefaultPingHostFromBuildSettings) {
    EXPECT_EQ(CRepairController::DefaultPingHost(), REZAZAZU_TEST_PING_HOST);
    controller->StartUp();
    ASSERT_TRUE(clock.WaitForParkedMonitor());
    const std::string command = std::string("send ping -4 ") + REZAZAZU_TEST_PING_HOST;
    EXPECT_EQ(log.Texts().back(), Widen(command));
    EXPECT_EQ(console.sentLengths.back(), static_cast<int>(command.size()) - 5 + 1);
}

TEST_F(RepairRun, ResultRecordTexts) {
    for (const auto& [deviceType, deviceText] : {std::pair{0, 1}, {1, 2}, {2, 3}}) {
        controller->SetDeviceType(deviceType);
        CRepairControllerTestAccess::SendResultFeedback(*controller);
        EXPECT_EQ(log.Texts().back(), Feedback(clock.NowMs(), deviceText));
    }
}

// The main window closes while a run is in progress, at different moments of it: the overlay closes at once,
// and nothing the run finds afterwards opens a prompt or sends a record; LOCAL starts nothing any more; the
// monitor ends at its next step; the console is cleared and closed at shutdown.
class RepairClose : public RepairFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(RepairClose, GivesUpTheRun) {
    // From a started run to the moment of closing, and what the run would find next.
    struct Moment {
        std::function<void()> reach;
        std::function<void()> after;
    };
    const std::map<std::string, Moment> moments{
        {"sfc running",
         {[] {},
          [this] {
              console.Deliver("x");  // an immediate refusal
              console.Deliver(SfcFinalOutput());
          }}},
        {"no network at the hand-over",
         {[this] { console.Script("ping", {}); },
          [this] {
              console.Deliver(SfcFinalOutput());
              Step(3);
          }}},
        {"DISM running",
         {[this] {
              EndSfc(SfcFinalOutput());
              Step();
              ASSERT_EQ(State().phase, PhaseOnlineRepair);
          },
          [this] {
              console.Deliver(kErrorLine + kErrorLine);
              console.Deliver(kImageVersionLine + kDismDone);
              Step(3);
          }}},
    };
    const Moment& moment = moments.at(GetParam());
    console.Script("ping", {{30, kPingReply}});
    console.Script("DISM", {});
    StartUpAnswered();
    presenter.duringOverlay = [&] {
        moment.reach();
        const size_t mark = log.Size();
        controller->EndForClose();
        EXPECT_EQ(TextsSince(mark), (Texts{L"prompts ended", L"overlay close"}));
    };
    presenter.blocking = true;
    controller->OnBnClickedLocal();  // returns because the overlay has closed
    EXPECT_TRUE(State().closing);

    const size_t mark = log.Size();
    EXPECT_FALSE(CRepairControllerTestAccess::Step(*controller));
    moment.after();
    controller->OnBnClickedLocal();
    for (const std::wstring& text : TextsSince(mark)) {
        EXPECT_EQ(text.rfind(L"prompt ", 0), std::wstring::npos) << "prompt after closing";
        EXPECT_EQ(text.rfind(L"feedback ", 0), std::wstring::npos) << "record after closing";
    }
    EXPECT_EQ(presenter.OverlayCount(), 1u);
    ShutDown();
    EXPECT_EQ(log.Texts().back(), L"close");
}

INSTANTIATE_TEST_SUITE_P(Moments, RepairClose,
                         ::testing::Values("sfc running", "no network at the hand-over", "DISM running"));

// Closing while the success prompt is up ends the prompt; the result it announced is still recorded, once.
TEST_F(RepairRun, ClosingUnderTheSuccessPromptKeepsItsRecord) {
    console.Script("DISM", {{100, kImageVersionLine + kDismDone}});
    RunToOnlineRepair();
    presenter.duringPrompt = [this](const std::wstring& text) {
        if (text == kSucceeded.substr(7)) { controller->EndForClose(); }
    };
    const auto records = [this] {
        const Texts texts = log.Texts();
        return std::count_if(texts.begin(), texts.end(),
                             [](const std::wstring& text) { return text.rfind(L"feedback ", 0) == 0; });
    };
    Step(2);
    ASSERT_EQ(log.Count(kSucceeded), 1u);
    EXPECT_EQ(log.Count(L"prompts ended"), 1u);
    EXPECT_EQ(records(), 1);
    EXPECT_FALSE(controller->OfferFeedbackOnClose());
    Step(3);
    EXPECT_EQ(records(), 1);
}

}  // namespace
}  // namespace repair_test
