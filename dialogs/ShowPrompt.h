#pragma once
// ShowPrompt: the program's own message box (CPromptDlg) in one call, for every caller that tells the user
// something and waits for the answer.
#include <windows.h>

#include <string>

class CPromptDlg;

// Someone who must be able to end an open prompt from another thread (CPromptDlg::RequestEnd).
class IPromptWatcher {
public:
    // Before the prompt runs; false: it does not open at all and ShowPrompt returns IDCANCEL.
    virtual bool PromptOpening(CPromptDlg& prompt) = 0;
    // After it has ended, before the prompt object goes.
    virtual void PromptClosed(CPromptDlg& prompt) = 0;

protected:
    ~IPromptWatcher() = default;
};

// A prompt without parent showing `text` with the buttons of `kind` (1 Yes, 2 Yes and No, 3 Confirm,
// 4 Confirm and Cancel) at scale factor `scale`, run modally on the calling thread. Returns IDOK after the
// accepting button, IDCANCEL after the refusing one or the close cross.
INT_PTR ShowPrompt(const std::wstring& text, int kind, float scale, IPromptWatcher* watcher = nullptr);
