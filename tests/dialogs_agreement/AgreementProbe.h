#pragma once
// Test support for the agreement, the feedback question and the version check: the recording stand-in for the
// feedback library, the program's own prompts as a user sees them, the pictures an image button draws, and
// the folder this test program runs from.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/DialogProbe.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestProgram.h"

namespace agreement_test {

using namespace dialogs_test;

// The stand-in feedback library lies beside the test program.
using test_support::ExeFolder;
using test_support::ExePath;
using test_support::ScopedEnv;
using test_support::ScreenDpi;

// The stand-in library's record of calls, in a fresh file for the life of the object: one line per call, the
// entry point's name and its arguments separated by '|'.
class CallRecord {
public:
    CallRecord();
    ~CallRecord();
    CallRecord(const CallRecord&) = delete;
    CallRecord& operator=(const CallRecord&) = delete;

    std::vector<std::wstring> Lines() const;
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
    ScopedEnv m_env;
};

// Lines of a UTF-8 text file; none when it does not exist.
std::vector<std::wstring> ReadLines(const std::wstring& path);

// The program's prompt as its user meets it: found among the visible windows of a thread (or of the whole
// process when threadId is 0), with the kind its content was made for.
struct PromptSeen {
    HWND frame = nullptr;
    HWND content = nullptr;
    std::wstring text;
    int kind = 0;
    bool cancelShown = false;
    explicit operator bool() const { return content != nullptr; }
};
PromptSeen WaitForPrompt(DWORD threadId, DWORD timeoutMs = kWaitMs);
// Visible top-level windows of this process, the prompt's pair not counted.
int OtherVisibleWindows(const PromptSeen& prompt);

// What an owner-drawn image button draws for a plain draw request (not pressed), on a white canvas.
std::vector<uint32_t> DrawnPicture(HWND button);
// What the PNG resource looks like drawn stretched to that size on a white canvas.
std::vector<uint32_t> PicturePixels(UINT pngId, SIZE size);

// The content's answer to a hit test at a point of its client area.
LRESULT HitTestAt(HWND content, POINT clientPoint);

}  // namespace agreement_test
