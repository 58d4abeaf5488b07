// The start-up version check against the recording stand-in library: the notice by device type, the download
// address opened only after the generic notice, the process ended with code 0, and a tool that starts
// normally for every other answer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "feedback/CFeedbackLibrary.h"
#include "mainwindow/VersionCheck.h"
#include "res/resource.h"
#include "tests/dialogs_agreement/AgreementProbe.h"

namespace {

using namespace agreement_test;

// Atomic because the check calls RecordExit on its own thread while the test thread reads both
// values; -1 keeps "no exit yet" apart from exit code 0.
std::atomic<int> g_exitCalls{0};
std::atomic<int> g_exitCode{-1};

// Passed where the check takes its way to end the process. Unlike a real exit it returns, so the
// check goes on to return a value the test can look at.
void RecordExit(int code) {
    ++g_exitCalls;
    g_exitCode = code;
}

class VersionCheck : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CFeedbackLibrary::Instance().Load()); }
    void SetUp() override {
        // The counters are globals and outlive a test, so each test starts them again.
        g_exitCalls = 0;
        g_exitCode = -1;
    }
    CallRecord m_calls;
};

const std::wstring kAsked = L"GetToolIsNewVersion|10027|1.6.22.1104";

TEST_F(VersionCheck, NewerVersionNoticeByDeviceType) {
    const std::wstring generic = L"检测到当前工具有新的版本，请下载最新版本使用。";
    struct Case {
        int deviceType;
        float scale;
        std::wstring message;
        int kind;
        bool download;
        // The design size 336x156 times the scale, truncated: at 1.2, 403.2 and 187.2 give
        // 403x187.
        SIZE promptSize;
    } cases[] = {
        {0, 1.0f, generic, 3, true, {336, 156}},
        {1, 1.2f, L"检测到当前工具有新的版本，请在Quillstone客户端下载最新版本使用。", 1, false, {403, 187}},
        {2, 1.0f, L"检测到当前工具有新的版本，请在Halcyon客户端下载最新版本使用。", 1, false, {336, 156}},
        {-1, 1.0f, generic, 3, true, {336, 156}},
        {3, 1.0f, generic, 3, true, {336, 156}},
    };
    ScopedEnv newer(L"RZ_FEEDBACK_NEW_VERSION", L"3");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device type " << c.deviceType);
        CallRecord calls;
        g_exitCalls = 0;
        // Starts at -1 so that a stored false (0) or true (1) shows that the check returned.
        std::atomic<int> returned{-1};
        // The notice blocks its caller until it is answered, so the check needs a thread of its
        // own while this one reads and clicks.
        DialogThread check([&] {
            returned = CheckForNewVersion(CFeedbackLibrary::Instance(), c.deviceType, c.scale, &RecordExit);
        });

        const PromptSeen prompt = WaitForPrompt(check.Id());
        ASSERT_TRUE(prompt);
        EXPECT_EQ(c.message, prompt.text);
        EXPECT_EQ(c.kind, prompt.kind);
        EXPECT_FALSE(prompt.cancelShown);
        const SIZE size = WindowSize(prompt.frame);
        EXPECT_EQ(c.promptSize.cx, size.cx);
        EXPECT_EQ(c.promptSize.cy, size.cy);
        // Nothing is opened and nothing ends while the user reads the notice.
        EXPECT_EQ(std::vector<std::wstring>{kAsked}, calls.Lines());
        EXPECT_EQ(0, g_exitCalls.load());

        PostClick(::GetDlgItem(prompt.content, IDC_PROMPT_OK));
        ASSERT_TRUE(check.Join());
        EXPECT_EQ(0, returned.load());
        EXPECT_EQ(1, g_exitCalls.load());
        EXPECT_EQ(0, g_exitCode.load());
        std::vector<std::wstring> expected{kAsked};
        // The comparison covers order too: the address is opened after the query.
        if (c.download) { expected.push_back(L"OpenToolDownUrl"); }
        EXPECT_EQ(expected, calls.Lines());
    }
}

TEST_F(VersionCheck, EveryOtherAnswerLetsTheToolStart) {
    for (const wchar_t* answer : {L"0", L"1", L"2", L"4"}) {
        // The cast prints the digit as a character; it names the whole answer only while answers
        // have one digit.
        SCOPED_TRACE(testing::Message() << "answer " << static_cast<char>(answer[0]));
        ScopedEnv result(L"RZ_FEEDBACK_NEW_VERSION", answer);
        CallRecord calls;
        // Runs on the test's own thread, since no notice is expected; one that did appear would
        // block here.
        EXPECT_TRUE(CheckForNewVersion(CFeedbackLibrary::Instance(), 0, 1.0f, &RecordExit));
        EXPECT_EQ(0, g_exitCalls.load());
        EXPECT_EQ(std::vector<std::wstring>{kAsked}, calls.Lines());
    }
}

}  // namespace
