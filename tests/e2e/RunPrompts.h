#pragma once
// What the end-to-end tests of the program meet during a repair: its prompts, the LOCAL button, the result
// records, and the waits of the program they rely on (with room for a loaded machine).
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/e2e/E2eSupport.h"

namespace e2e {

constexpr uint32_t kStartMs = 30000;
constexpr uint32_t kPromptMs = 30000;
constexpr uint32_t kOnlineStartMs = 120000;  // sfc, hand-over, idle wait and pause before DISM

std::string U8(std::wstring_view text);

// The record a result or an answer sends, as the collector receives it: checks its fields.
void ExpectRecord(const std::string& body, int answerKind, const char* deviceText);

// A prompt of the program: its text once it shows; its Confirm button dismisses it.
struct Prompt {
    HWND content = nullptr;
    std::wstring text;
};

Prompt WaitPrompt(const ProgramUnderTest& program, uint32_t timeoutMs = kPromptMs);
bool Dismiss(const Prompt& prompt);

bool LocalEnabled(HWND panel);
bool WaitLocalEnabled(HWND panel, uint32_t timeoutMs = 15000);

// The program on a stage of its own, met from its main window.
struct MainWindowRun {
    explicit MainWindowRun(const std::wstring& name) : stage(name) {}
    // Prepares the stage with `scenario`, starts the program and accepts the agreement; `panel` is then the
    // main window. Its assertions are fatal: call it under ASSERT_NO_FATAL_FAILURE.
    void Open(const std::string& scenario);

    Stage stage;
    ProgramUnderTest program;
    HWND panel = nullptr;
};

// Clicks LOCAL once it is usable and waits for the overlay.
bool StartRun(const MainWindowRun& run);
// After sfc (`sfcMs` at the most): DISM starts (the dismRun-th time) and the run ends in a prompt.
Prompt RunToResult(const MainWindowRun& run, int dismRun, uint32_t sfcMs);
// A successful run: its prompt, dismissed once read, then its record; `records` is what the collector holds
// then, this one included.
void ExpectSuccess(MainWindowRun& run, const Prompt& prompt, size_t records);
// A run that did not succeed: its prompt says `text`; once it is dismissed the overlay is gone, LOCAL is
// usable again and no further record arrives (`records` is what the collector holds from earlier runs).
void ExpectFailure(MainWindowRun& run, const Prompt& prompt, const std::string& text, size_t records);

}  // namespace e2e
