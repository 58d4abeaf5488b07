#include "dialogs/CDialogPresenter.h"

#include <algorithm>
#include <atomic>

#include "dialogs/CExecutePromptDlg.h"
#include "dialogs/CPromptDlg.h"
#include "dialogs/ShowPrompt.h"
#include "repair/CProgressState.h"

// One run's overlay. The frame object lives as long as this object, so a late close request from another
// thread always finds it (and, the window being gone by then, does nothing).
class CDialogPresenter::Overlay : public IExecuteOverlay {
public:
    explicit Overlay(CProgressState& progress) : m_dialog(std::make_unique<CExecutePromptDlg>(progress)) {}

    void RunOverlay() override {
        if (m_ran.exchange(true)) { return; }
        // Closed before it was ever shown: nothing to show.
        if (m_dialog->CloseRequested()) { return; }
        m_dialog->DoModal();
    }

    void CloseOverlay() override { m_dialog->RequestClose(); }

private:
    std::unique_ptr<CExecutePromptDlg> m_dialog;
    std::atomic<bool> m_ran{false};
};

CDialogPresenter::CDialogPresenter(CProgressState& progress) : m_progress(progress) {}

CDialogPresenter::CDialogPresenter() : CDialogPresenter(CProgressState::Instance()) {}

void CDialogPresenter::ShowPrompt(float scale, const std::wstring& text, int kind) {
    ::ShowPrompt(text, kind, scale, this);
}

bool CDialogPresenter::PromptOpening(CPromptDlg& prompt) {
    std::lock_guard<std::mutex> guard(m_promptsLock);
    if (m_promptsEnded) { return false; }
    m_openPrompts.push_back(&prompt);
    return true;
}

void CDialogPresenter::PromptClosed(CPromptDlg& prompt) {
    std::lock_guard<std::mutex> guard(m_promptsLock);
    m_openPrompts.erase(std::find(m_openPrompts.begin(), m_openPrompts.end(), &prompt));
}

void CDialogPresenter::EndPrompts() {
    std::lock_guard<std::mutex> guard(m_promptsLock);
    m_promptsEnded = true;
    for (CPromptDlg* prompt : m_openPrompts) { prompt->RequestEnd(); }
}

std::unique_ptr<IExecuteOverlay> CDialogPresenter::CreateOverlay() {
    return std::make_unique<Overlay>(m_progress);
}
