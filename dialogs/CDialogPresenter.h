#pragma once
// CDialogPresenter: the real windows of the repair workflow: the prompt (CPromptDlg) and the execute prompt
// overlay (CExecutePromptDlg) over the shared progress state.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dialogs/ShowPrompt.h"
#include "repair/IRepairPresenter.h"

class CProgressState;

class CDialogPresenter : public IRepairPresenter, private IPromptWatcher {
public:
    // The overlays show `progress`; the program uses the process's one shared progress state.
    explicit CDialogPresenter(CProgressState& progress);
    CDialogPresenter();

    // A prompt without parent at `scale` with `text` and `kind`, run modally on the calling thread.
    void ShowPrompt(float scale, const std::wstring& text, int kind) override;
    void EndPrompts() override;
    // A new overlay object over a heap CExecutePromptDlg; its window is made by RunOverlay.
    std::unique_ptr<IExecuteOverlay> CreateOverlay() override;

private:
    class Overlay;

    // Open prompts are remembered so that EndPrompts reaches them; none opens after EndPrompts.
    bool PromptOpening(CPromptDlg& prompt) override;
    void PromptClosed(CPromptDlg& prompt) override;

    CProgressState& m_progress;
    std::mutex m_promptsLock;
    std::vector<CPromptDlg*> m_openPrompts;  // guarded by m_promptsLock: prompts between creation and end
    bool m_promptsEnded = false;             // guarded by m_promptsLock
};
