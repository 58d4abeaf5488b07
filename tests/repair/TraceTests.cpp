// The trace: its lines through a replaceable sink, and the story of a run told by them, above all the rule
// that chose a result.
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "libs/common/Trace.h"
#include "tests/repair/RepairFixture.h"

namespace repair_test {
namespace {

// Takes the trace's lines while it lives; the previous sink has them again afterwards.
class TraceCapture {
public:
    TraceCapture() : m_previous(trace::SetSink(&m_sink)) {}
    ~TraceCapture() { trace::SetSink(m_previous); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::wstring> Lines() const {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

private:
    static void Take(const std::wstring& line, void* context) {
        auto* capture = static_cast<TraceCapture*>(context);
        const std::lock_guard<std::mutex> guard(capture->m_lock);
        capture->m_lines.push_back(line);
    }

    mutable std::mutex m_lock;
    std::vector<std::wstring> m_lines;
    const trace::Sink m_sink{&TraceCapture::Take, this};
    const trace::Sink* m_previous;
};

struct LineCase {
    const char* name;
    std::function<void()> write;
    std::wstring line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TraceLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TraceLine, PrefixPartsAndLineEnd) {
    const LineCase& c = GetParam();
    TraceCapture capture;
    c.write();
    EXPECT_EQ(capture.Lines(), std::vector<std::wstring>{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Parts, TraceLine,
    ::testing::Values(
        LineCase{"WideAndNumbers", [] { trace::Write(L"sfc ended: ", int64_t{-3001}, L" bytes, pass ", 2u); },
                 L"rezazazu: sfc ended: -3001 bytes, pass 2\n"},
        // A tool's code or command arrives narrow; it is ASCII.
        LineCase{"NarrowAscii", [] { trace::Write(L"DISM error read: ", std::string("0x800f081f")); },
                 L"rezazazu: DISM error read: 0x800f081f\n"},
        // Bytes of a code page are not guessed at: each shows as '?', none is dropped or merged.
        LineCase{"NarrowNotAscii", [] { trace::Write("\xB4\xED\xCE\xF3: 1"); }, L"rezazazu: ????: 1\n"},
        LineCase{"NullTexts",
                 [] {
                     trace::Write(static_cast<const wchar_t*>(nullptr), "x",
                                  static_cast<const char*>(nullptr));
                 },
                 L"rezazazu: x\n"},
        LineCase{"Flag", [] { trace::Write(L"echo reply: ", true, L", ", false); },
                 L"rezazazu: echo reply: yes, no\n"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A capture that ended is not written to any more: the sink it replaced is back.
TEST(Trace, SinkPutBackWhenCaptureEnds) {
    TraceCapture outer;
    {
        TraceCapture inner;
        trace::Write(L"inner");
    }
    trace::Write(L"outer");
    EXPECT_EQ(outer.Lines(), std::vector<std::wstring>{L"rezazazu: outer\n"});
}

// The lines of a run from DISM's start: each expected line appears, in this order, among the others.
struct RunCase {
    const char* name;
    std::vector<FakeConsole::Piece> dism;
    int64_t dismEndsAfterMs;
    std::vector<std::wstring> story;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class TracedRun : public RepairFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(TracedRun, TellsTheRuleThatDecided) {
    const RunCase& c = GetParam();
    TraceCapture capture;
    console.Script("DISM", c.dism, c.dismEndsAfterMs);
    RunToOnlineRepair();
    ASSERT_NE(StepUntil([this] { return !presenter.Prompts().empty(); }, 8000), -1);
    Step(3);

    const std::vector<std::wstring> lines = capture.Lines();
    auto at = lines.begin();
    for (const std::wstring& expected : c.story) {
        at = std::find(at, lines.end(), L"rezazazu: " + expected + L"\n");
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << ::testing::PrintToString(expected);
    }
}

const std::wstring kDismSent = L"command sent: DISM /Online /Cleanup-image /RestoreHealth";

INSTANTIATE_TEST_SUITE_P(
    Rules, TracedRun,
    ::testing::Values(RunCase{"EndedBeforeItsHundredFrame",
                              {{300, kImageVersionLine}, {2000, "[=====       50.0%        ]"}},
                              6000,
                              {kDismSent, L"DISM's image version read", L"DISM ended",
                               L"online failure: DISM ended before its 100.0 frame",
                               L"prompt shown: online failure"}},
                      RunCase{"EndedAfterItsHundredFrame",
                              {{300, kImageVersionLine}, {2000, kDismDone}},
                              FakeConsole::kEndsWithLastPiece,
                              {kDismSent, L"DISM's 100.0 frame read", L"DISM ended",
                               L"online success: DISM ended after its 100.0 frame without an error",
                               L"prompt shown: success", L"result record handed to the feedback library"}},
                      RunCase{"ErrorPrinted",
                              {{300, kImageVersionLine}, {2000, kDismDone + "\r\n" + kErrorLine}},
                              FakeConsole::kRunsOn,
                              {kDismSent, L"DISM error read: 0x800f0954",
                               L"online failure: DISM printed an error", L"prompt shown: online failure"}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// A result that comes after the close has given the run up is neither shown nor sent, and the trace says so.
TEST_F(RepairFixture, TraceTellsOfAResultWithheldAtTheClose) {
    TraceCapture capture;
    console.Script("DISM", {{300, kImageVersionLine}, {2000, kDismDone}});
    RunToOnlineRepair();
    controller->EndForClose();
    CRepairControllerTestAccess::CheckOnlineError(*controller, "\n" + kErrorLine);
    const std::vector<std::wstring> lines = capture.Lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  L"rezazazu: result of the online repair not shown: one was given or the window closes\n"),
        lines.end());
    EXPECT_TRUE(presenter.Prompts().empty());
}

}  // namespace
}  // namespace repair_test
