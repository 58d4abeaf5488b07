#include "tests/e2e/RunPrompts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "repair/RepairTexts.h"
#include "res/resource.h"

namespace e2e {

std::string U8(std::wstring_view text) { return Utf8(std::wstring(text)); }

namespace {

struct Record {
    std::string body;
    bool Has(const std::string& field) const { return body.find(field) != std::string::npos; }
};

}  // namespace

void ExpectRecord(const std::string& body, int answerKind, const char* deviceText) {
    SCOPED_TRACE(body);
    const Record record{body};
    EXPECT_TRUE(record.Has("\"toolId\":\"10027\""));
    EXPECT_TRUE(record.Has("\"version\":\"1.6.22.1104\""));
    EXPECT_TRUE(record.Has("\"answerKind\":" + std::to_string(answerKind)));
    EXPECT_TRUE(record.Has(std::string("\"deviceText\":\"") + deviceText + "\""));
    // The time text is the sending moment in seconds since 1970.
    const size_t at = body.find("\"timeText\":\"");
    ASSERT_NE(std::string::npos, at);
    // 12 is the length of the searched key with its colon and opening quote; atoll stops at the
    // closing quote.
    const long long sent = std::atoll(body.c_str() + at + 12);
    EXPECT_LE(std::llabs(sent - static_cast<long long>(std::time(nullptr))), 600);
}

// Without a prompt in time, content stays null and text empty. The wait for text can add 10 s to
// timeoutMs.
Prompt WaitPrompt(const ProgramUnderTest& program, uint32_t timeoutMs) {
    Prompt prompt;
    prompt.content = program.WaitDialog(IDC_PROMPT_TEXT, timeoutMs);
    // The content window exists a moment before its layout has given the message static its text.
    if (prompt.content) {
        WaitUntil(
            [&] {
                prompt.text = ItemText(prompt.content, IDC_PROMPT_TEXT);
                return !prompt.text.empty();
            },
            10000);
    }
    return prompt;
}

bool Dismiss(const Prompt& prompt) {
    // Waits until the window is destroyed, so that a later search cannot find this prompt again.
    return Click(prompt.content, IDC_PROMPT_OK) &&
           WaitUntil([&] { return !::IsWindow(prompt.content); }, 10000);
}

bool LocalEnabled(HWND panel) { return ItemEnabled(panel, IDC_MAIN_LOCAL); }

bool WaitLocalEnabled(HWND panel, uint32_t timeoutMs) {
    return WaitUntil([&] { return LocalEnabled(panel); }, timeoutMs);
}

void MainWindowRun::Open(const std::string& scenario) {
    ASSERT_TRUE(stage.Prepare(scenario));
    ASSERT_TRUE(program.Start(stage));
    panel = program.AcceptAgreement(kStartMs);
    ASSERT_TRUE(panel);
}

bool StartRun(const MainWindowRun& run) {
    return WaitLocalEnabled(run.panel) && Click(run.panel, IDC_MAIN_LOCAL) &&
           run.program.WaitDialog(IDC_OVERLAY_STATUS, 15000);
}

Prompt RunToResult(const MainWindowRun& run, int dismRun, uint32_t sfcMs) {
    if (!WaitUntil([&] { return run.stage.ToolRuns(L"dism") == dismRun; }, sfcMs + kOnlineStartMs, 100)) {
        return {};
    }
    return WaitPrompt(run.program, 120000);
}

void ExpectSuccess(MainWindowRun& run, const Prompt& prompt, size_t records) {
    ASSERT_TRUE(prompt.content) << "no result";
    EXPECT_EQ(U8(repair_text::kSucceededPrompt), Utf8(prompt.text));
    ASSERT_TRUE(Dismiss(prompt));
    ASSERT_TRUE(run.stage.Collector().WaitForPosts(records, 20000));
    ExpectRecord(run.stage.Collector().Posted().back(), 1, "1");
    EXPECT_TRUE(WaitLocalEnabled(run.panel));
    EXPECT_EQ(records, run.stage.Collector().Posted().size()) << "one record a success";
}

void ExpectFailure(MainWindowRun& run, const Prompt& prompt, const std::string& text, size_t records) {
    ASSERT_TRUE(prompt.content) << "no result";
    EXPECT_EQ(text, Utf8(prompt.text));
    ASSERT_TRUE(Dismiss(prompt));
    EXPECT_TRUE(WaitUntil([&] { return !run.program.FindDialog(IDC_OVERLAY_STATUS); }, 10000));
    EXPECT_TRUE(WaitLocalEnabled(run.panel));
    ::Sleep(3000);
    EXPECT_EQ(records, run.stage.Collector().Posted().size()) << "a run that did not succeed sends no record";
}

}  // namespace e2e
