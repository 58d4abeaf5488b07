// The feedback library's network in trouble, through the whole program: the update manifest missing,
// malformed, refused or slow, the records collector down, slow or refusing. Each case starts the program
// twice. The first start finds a record of an earlier run kept, which it sends while the fault lasts; the
// first run accepts the agreement and answers the closing question, which makes one more record; then the
// collector is healthy again at the same address, and the second start sends what the first one kept.
// Checked: neither start is held beyond the library's limits (3 s for the manifest and for a record, far
// below the slow servers' 10 s), no record is lost, and none is delivered twice unless the collector took it
// while the program had stopped waiting for its answer and ended. The times and counts are printed as "[
// feedback ]" lines (bench/feedback-faults.sh collects them).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/HeldFile.h"

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kSlowMs = 10000;  // how late the slow servers answer
constexpr uint32_t kStartMs = 30000;
// A start or an end held up by a slow server would take its 10 s; the library's own limit is 3 s.
constexpr long long kHeldMs = 9000;

constexpr const char kQuietScenario[] = R"([ping]
builtin ping
[timeout]
builtin timeout
)";

constexpr const char kCurrentManifest[] = "[10027]\r\nVersion=1.6.22.1104\r\n";
// Would end the program with the update prompt, were it read in time.
constexpr const char kNewerManifest[] = "[10027]\r\nVersion=1.6.23.0\r\n";
// A byte-order mark that does not fit the rest, a section without its bracket, a zero byte, a bad version.
constexpr const char kMalformedManifest[] = "\xFF\xFE[10027\x00\r\nVersion==1..6\r\n\x01\x02";

enum class ManifestFault { None, Missing, Malformed, Refused, Slow };
enum class CollectorFault { None, Down, Slow, Status500, Status403 };

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::wstring SpoolFile() {
    wchar_t folder[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
    return std::wstring(folder) + L"\\Corvane\\Feedback\\records.jsonl";
}

std::string RecordId(const std::string& record) {
    const std::string field = "\"recordId\":\"";
    const size_t at = record.find(field);
    if (at == std::string::npos) { return {}; }
    const size_t begin = at + field.size();
    const size_t end = record.find('"', begin);
    return end == std::string::npos ? std::string() : record.substr(begin, end - begin);
}

// The ids in the spool, read as the library leaves it (never a file held mid-change taken for an empty spool,
// which let a case end the program between a delivery and its removal).
std::vector<std::string> SpooledIds() {
    std::vector<std::string> ids;
    std::istringstream lines(test_support::ReadFileWhenFree(SpoolFile()));
    for (std::string line; std::getline(lines, line);) {
        if (!RecordId(line).empty()) { ids.push_back(RecordId(line)); }
    }
    return ids;
}

bool WriteSpool(const std::string& text) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(SpoolFile()).parent_path(), ignored);
    return WriteTextFile(SpoolFile(), text);
}

// Accepts the agreement; the time from the click to the main panel, -1 when it never showed.
long long AcceptAndTimePanel(const ProgramUnderTest& program, HWND agreement, HWND& panel) {
    const bool ready = WaitUntil(
        [&] {
            return ItemEnabled(agreement, IDC_AGREEMENT_START) && ItemVisible(agreement, IDC_AGREEMENT_START);
        },
        kStartMs);
    if (!ready || !Click(agreement, IDC_AGREEMENT_START)) { return -1; }
    const Clock::time_point clicked = Clock::now();
    panel = program.WaitDialog(IDC_MAIN_LOCAL, kStartMs);
    return panel ? MsSince(clicked) : -1;
}

struct Case {
    const char* name;
    ManifestFault manifest;
    CollectorFault collector;
    // Copies of the record the collector may take: a second one only when it answered after the program had
    // ended, so that the program could not know that the first had arrived.
    size_t maxCopies;
};

class FeedbackFaults : public testing::TestWithParam<Case> {};

TEST_P(FeedbackFaults, StartsInTimeAndDeliversTheRecordOnce) {
    const Case& c = GetParam();
    const std::wstring name = std::wstring(c.name, c.name + std::strlen(c.name));

    // The collector, at an address that stays the same across both runs.
    CLoopbackHttpServer records;
    const uint16_t recordsPort = CLoopbackHttpServer::FreePort();
    ASSERT_NE(0, recordsPort);
    if (c.collector != CollectorFault::Down) { ASSERT_TRUE(records.Start(recordsPort)); }
    records.SetSlowDelay(kSlowMs);
    if (c.collector == CollectorFault::Slow) { records.SetMode(CLoopbackHttpServer::Mode::Slow); }
    if (c.collector == CollectorFault::Status500 || c.collector == CollectorFault::Status403) {
        records.SetFailStatus(c.collector == CollectorFault::Status500 ? 500 : 403);
        records.SetMode(CLoopbackHttpServer::Mode::Fail);
    }

    Stage first(L"feedback-" + name + L"-1");
    ASSERT_TRUE(first.Prepare(kQuietScenario));
    CLoopbackHttpServer web;
    ASSERT_TRUE(web.Start());
    std::wstring manifest = first.Root() + L"\\versions.ini";
    switch (c.manifest) {
        case ManifestFault::None:
            ASSERT_TRUE(WriteTextFile(manifest, kCurrentManifest));
            break;
        case ManifestFault::Missing:
            manifest = first.Root() + L"\\no such folder\\versions.ini";
            break;
        case ManifestFault::Malformed:
            ASSERT_TRUE(
                WriteTextFile(manifest, std::string(kMalformedManifest, sizeof kMalformedManifest - 1)));
            break;
        case ManifestFault::Refused:
            manifest =
                L"http://127.0.0.1:" + std::to_wstring(CLoopbackHttpServer::FreePort()) + L"/versions.ini";
            break;
        case ManifestFault::Slow:
            web.Serve("/versions.ini", kNewerManifest);
            web.SetSlowDelay(kSlowMs);
            web.SetMode(CLoopbackHttpServer::Mode::Slow);
            manifest = web.Url("/versions.ini");
            break;
    }
    const std::wstring settings = first.Root() + L"\\feedback.ini";
    const std::string endpoint = Utf8(L"http://127.0.0.1:" + std::to_wstring(recordsPort) + L"/records");
    ASSERT_TRUE(WriteTextFile(settings,
                              "[Info]\r\nText1=https://agreement.example.com/terms\r\n"
                              "Text3=https://tools.example.com/more\r\n[Service]\r\nUpdateManifest=" +
                                  Utf8(manifest) + "\r\nRecordEndpoint=" + endpoint + "\r\n"));
    ScopedEnv settingsFile(L"CORVANE_FEEDBACK_INI", settings);
    // A record an earlier run could not deliver: the first start sends it while the fault lasts.
    const std::string earlier = "e2e-earlier-" + std::string(c.name);
    ASSERT_TRUE(WriteSpool("{\"recordId\":\"" + earlier +
                           "\",\"toolId\":\"10027\",\"version\":\"1.6.22.1104\",\"answerKind\":3,"
                           "\"timeText\":\"1700000000\",\"deviceText\":\"1\"}\n"));

    // First run: one record made while the fault lasts.
    ProgramUnderTest program;
    Clock::time_point started = Clock::now();
    ASSERT_TRUE(program.Start(first));
    const HWND agreement = program.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs);
    ASSERT_TRUE(agreement) << "the agreement shows";
    const long long agreementMs = MsSince(started);
    HWND panel = nullptr;
    const long long panelMs = AcceptAndTimePanel(program, agreement, panel);
    ASSERT_TRUE(panel) << "the main window shows: no manifest names a newer version in time";
    ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
    const HWND question = program.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
    ASSERT_TRUE(question) << "the closing question";
    ASSERT_TRUE(Click(question, IDC_FEEDBACK_UNSOLVED));
    const Clock::time_point answered = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return !program.IsRunning(); }, 30000)) << "the answer ends the program";
    const long long endMs = MsSince(answered);

    std::set<std::string> made = {earlier};
    for (const std::string& body : records.Posted()) { made.insert(RecordId(body)); }
    for (const std::string& id : SpooledIds()) { made.insert(id); }
    const size_t postsFirst = records.PostsTaken();
    const size_t deliveredFirst = records.Posted().size();
    const size_t spooledFirst = SpooledIds().size();

    // The collector is healthy again at the same address; the second start sends what the first one kept.
    if (c.collector == CollectorFault::Down) { ASSERT_TRUE(records.Start(recordsPort)); }
    records.SetMode(CLoopbackHttpServer::Mode::Answer);
    const std::string spool = test_support::ReadFileWhenFree(SpoolFile());
    Stage second(L"feedback-" + name + L"-2");
    ASSERT_TRUE(second.Prepare(kQuietScenario));  // clears the spool: it is put back as the first run left it
    if (!spool.empty()) { ASSERT_TRUE(WriteSpool(spool)); }
    ProgramUnderTest again;
    started = Clock::now();
    ASSERT_TRUE(again.Start(second));
    EXPECT_TRUE(again.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs)) << "the agreement shows";
    const long long againMs = MsSince(started);
    EXPECT_TRUE(WaitUntil([&] { return SpooledIds().empty(); }, 30000)) << "the kept record is sent";
    // A late answer of the slow collector to the first run counts only once it is given.
    EXPECT_TRUE(records.WaitIdle(kSlowMs + 10000));
    again.Kill();

    std::map<std::string, size_t> copies;
    for (const std::string& body : records.Posted()) { ++copies[RecordId(body)]; }
    size_t most = 0;
    for (const auto& [id, count] : copies) { most = std::max(most, count); }
    std::printf(
        "[ feedback ] case=%s agreement_ms=%lld panel_after_accept_ms=%lld end_after_answer_ms=%lld "
        "agreement_again_ms=%lld records_made=%zu posts_first=%zu delivered_first=%zu "
        "spooled_first=%zu posts_total=%zu delivered_total=%zu distinct_delivered=%zu "
        "most_copies=%zu spooled_left=%zu\n",
        c.name, agreementMs, panelMs, endMs, againMs, made.size(), postsFirst, deliveredFirst, spooledFirst,
        records.PostsTaken(), records.Posted().size(), copies.size(), most, SpooledIds().size());
    std::fflush(stdout);

    EXPECT_LT(agreementMs, static_cast<long long>(kStartMs));
    EXPECT_LT(againMs, static_cast<long long>(kStartMs));
    EXPECT_LT(panelMs, kHeldMs) << "the version check keeps to its limit";
    EXPECT_LT(endMs, kHeldMs) << "sending the answer keeps to its limit";
    ASSERT_EQ(2u, made.size()) << "the answer makes one record";
    for (const std::string& id : made) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(id.empty());
        EXPECT_GE(copies[id], 1u) << "the record is delivered";
        EXPECT_LE(copies[id], c.maxCopies) << "the record is delivered once";
    }
    EXPECT_EQ(2u, copies.size()) << "nothing else is delivered";
    EXPECT_TRUE(SpooledIds().empty()) << "nothing is left to send";
}

INSTANTIATE_TEST_SUITE_P(
    Program, FeedbackFaults,
    testing::Values(Case{"healthy", ManifestFault::None, CollectorFault::None, 1},
                    Case{"manifest_missing", ManifestFault::Missing, CollectorFault::None, 1},
                    Case{"manifest_malformed", ManifestFault::Malformed, CollectorFault::None, 1},
                    Case{"manifest_refused", ManifestFault::Refused, CollectorFault::None, 1},
                    Case{"manifest_slow", ManifestFault::Slow, CollectorFault::None, 1},
                    Case{"collector_down", ManifestFault::None, CollectorFault::Down, 1},
                    Case{"collector_slow", ManifestFault::None, CollectorFault::Slow, 2},
                    Case{"collector_500", ManifestFault::None, CollectorFault::Status500, 1},
                    Case{"collector_403", ManifestFault::None, CollectorFault::Status403, 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
