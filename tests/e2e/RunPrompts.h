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

// Prepares the stage with `scenario`, starts the program and accepts the agreement; `panel` is then the main
// window. Its assertions are fatal: call it under ASSERT_NO_FATAL_FAILURE.
void OpenMainWindow(Stage& stage, const std::string& scenario, ProgramUnderTest& program, HWND& panel);

bool LocalEnabled(HWND panel);
bool WaitLocalEnabled(HWND panel, uint32_t timeoutMs = 15000);

}  // namespace e2e
