#pragma once
// CDialogPresenter: the real windows of the repair workflow: the prompt (CPromptDlg) and the execute prompt
// overlay (CExecutePromptDlg) over the shared progress state.
#include <memory>
#include <string>

#include "repair/IRepairPresenter.h"

class CProgressState;

class CDialogPresenter : public IRepairPresenter {
public:
    // The overlays show `progress`; the program uses the process's one shared progress state.
    explicit CDialogPresenter(CProgressState& progress);
    CDialogPresenter();

    // A prompt without parent at `scale` with `text` and `kind`, run modally on the calling thread.
    void ShowPrompt(float scale, const std::wstring& text, int kind) override;
    // A new overlay object over a heap CExecutePromptDlg; its window is made by RunOverlay.
    std::unique_ptr<IExecuteOverlay> CreateOverlay() override;

private:
    class Overlay;

    CProgressState& m_progress;
};
