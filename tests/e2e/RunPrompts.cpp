/*
 * Drives the program's windows from outside for the repair tests and checks the text of result
 * records. OpenMainWindow comes first and yields the panel whose LOCAL button is then polled;
 * WaitPrompt yields a Prompt, which Dismiss needs to close that same window. ExpectRecord uses no
 * window, only the body it is given.
 */
#include "tests/e2e/RunPrompts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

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

void OpenMainWindow(Stage& stage, const std::string& scenario, ProgramUnderTest& program, HWND& panel) {
    ASSERT_TRUE(stage.Prepare(scenario));
    ASSERT_TRUE(program.Start(stage));
    panel = program.AcceptAgreement(kStartMs);
    ASSERT_TRUE(panel);
}

bool LocalEnabled(HWND panel) { return ItemEnabled(panel, IDC_MAIN_LOCAL); }

bool WaitLocalEnabled(HWND panel, uint32_t timeoutMs) {
    return WaitUntil([&] { return LocalEnabled(panel); }, timeoutMs);
}

}  // namespace e2e
