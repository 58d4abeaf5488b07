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
    .shadowPngId = IDB_OVERLAY_FRAME,
    .designSize = {232, 132},
    .rectRule = FrameRectRule::AtPosition,
    .scaleFromScreen = false,
    .creationInset = {14, 12, 28, 28},
    .followInset = {14, 12, 14, 16},
    .highQualityShadow = true,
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
    // Ending here, before the modal loop starts, means the frame is never shown.
    if (m_close.Publish(m_hWnd)) { EndDialog(IDOK); }
    return TRUE;
}

LRESULT CExecutePromptDlg::OnCloseExecutePrompt(WPARAM, LPARAM) {
    EndDialog(IDOK);
    return 0;
}

void CExecutePromptDlg::OnOK() {}
void CExecutePromptDlg::OnCancel() {}

void CExecutePromptDlg::OnDestroy() {
    m_close.Withdraw();
    CLayeredFrameDlg::OnDestroy();
}

bool CExecutePromptDlg::CloseRequested() const { return m_close.Requested(); }

void CExecutePromptDlg::RequestClose() { m_close.RequestBySend(WM_CLOSE_EXECUTE_PROMPT, kCloseAttemptMs); }
