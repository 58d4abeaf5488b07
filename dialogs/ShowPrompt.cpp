#include "dialogs/ShowPrompt.h"

#include "dialogs/CPromptDlg.h"

INT_PTR ShowPrompt(const std::wstring& text, int kind, float scale, IPromptWatcher* watcher) {
    CPromptDlg prompt;
    prompt.m_scale = scale;
    prompt.SetText(text);
    prompt.SetKind(kind);
    if (watcher && !watcher->PromptOpening(prompt)) { return IDCANCEL; }
    const INT_PTR result = prompt.DoModal();
    if (watcher) { watcher->PromptClosed(prompt); }
    return result;
}
