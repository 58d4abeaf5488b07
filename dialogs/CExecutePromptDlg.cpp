#include "dialogs/CExecutePromptDlg.h"

#include "dialogs/CExecutePromptChildDlg.h"
#include "repair/CProgressState.h"
#include "res/resource.h"

namespace {

// How long one attempt to hand over the close message waits before it checks whether the window still exists.
constexpr UINT kCloseAttemptMs = 200;

}  // namespace

// The factor is fixed, never taken from the screen: the overlay looks the same at every resolution.
const FramePairLayout CExecutePromptDlg::kLayout{
    IDB_OVERLAY_FRAME,
    SIZE{232, 132},
    FrameRectRule::AtPosition,
    /*scaleFromScreen=*/false,
    /*contentFromComputedRect=*/false,
    FrameInset{14, 12, 28, 28},
    FrameInset{14, 12, 14, 16},
    /*highQualityShadow=*/true,
    /*contentFollowsFrame=*/true,
    /*title=*/nullptr,
};

CExecutePromptDlg::CExecutePromptDlg(CProgressState& progress)
    : CLayeredFrameDlg(IDD_OVERLAY_FRAME, kLayout, nullptr), m_progress(progress) {
    m_scale = kScale;
}

CExecutePromptDlg::CExecutePromptDlg() : CExecutePromptDlg(CProgressState::Instance()) {}

// clang-format off
BEGIN_MESSAGE_MAP(CExecutePromptDlg, CLayeredFrameDlg)
    ON_MESSAGE(WM_CLOSE_EXECUTE_PROMPT, &CExecutePromptDlg::OnCloseExecutePrompt)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

std::unique_ptr<CContentDlg> CExecutePromptDlg::CreateContent() {
    return std::make_unique<CExecutePromptChildDlg>(m_progress);
}

BOOL CExecutePromptDlg::OnInitDialog() {
    CLayeredFrameDlg::OnInitDialog();
    bool closeRequested = false;
    {
        // Publishing the window and reading the request under one lock: a request either finds the window or
        // is found here, never neither.
        std::lock_guard<std::mutex> guard(m_closeLock);
        m_published = m_hWnd;
        closeRequested = m_closeRequested;
    }
    // Ending here, before the modal loop starts, means the frame is never shown.
    if (closeRequested) EndDialog(IDOK);
    return TRUE;
}

LRESULT CExecutePromptDlg::OnCloseExecutePrompt(WPARAM, LPARAM) {
    EndDialog(IDOK);
    return 0;
}

void CExecutePromptDlg::OnOK() {}
void CExecutePromptDlg::OnCancel() {}

void CExecutePromptDlg::OnDestroy() {
    {
        std::lock_guard<std::mutex> guard(m_closeLock);
        m_published = nullptr;
    }
    CLayeredFrameDlg::OnDestroy();
}

HWND CExecutePromptDlg::PublishedWindow() const {
    std::lock_guard<std::mutex> guard(m_closeLock);
    return m_published;
}

bool CExecutePromptDlg::CloseRequested() const {
    std::lock_guard<std::mutex> guard(m_closeLock);
    return m_closeRequested;
}

void CExecutePromptDlg::RequestClose() {
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_closeLock);
        m_closeRequested = true;
        window = m_published;
    }
    // A window that is destroyed while the message is on its way would keep a plain SendMessage waiting until
    // its thread next looks at its messages, which may be never if that thread waits for this one. Each
    // attempt therefore waits a while and then checks that the window is still there to take the message.
    while (window != nullptr) {
        DWORD_PTR result = 0;
        if (::SendMessageTimeoutW(window, WM_CLOSE_EXECUTE_PROMPT, 0, 0, SMTO_NORMAL, kCloseAttemptMs,
                                  &result)) {
            return;
        }
        if (!::IsWindow(window) || PublishedWindow() != window) return;
    }
}
