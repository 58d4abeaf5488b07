#include "dialogs/CPromptDlg.h"

#include "dialogs/CPromptChildDlg.h"
#include "res/resource.h"

// The factor is the creator's, never the screen's: a prompt shown before the main window exists stays at 1.0.
const FramePairLayout CPromptDlg::kLayout{
    .shadowPngId = IDB_PROMPT_FRAME,
    .designSize = {336, 156},
    .rectRule = FrameRectRule::CentredSummed,
    .scaleFromScreen = false,
    .creationInset = {5, 3, 10, 10},
    .followInset = {5, 3, 5, 7},
};

CPromptDlg::CPromptDlg(CWnd* parent) : CLayeredFrameDlg(IDD_PROMPT_FRAME, kLayout, parent) {}

// clang-format off
BEGIN_MESSAGE_MAP(CPromptDlg, CLayeredFrameDlg)
    ON_MESSAGE(WM_PROMPT_RESULT, &CPromptDlg::OnPromptResult)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

std::unique_ptr<CContentDlg> CPromptDlg::CreateContent() {
    auto content = std::make_unique<CPromptChildDlg>();
    // Copied once, here: changing the frame's text or kind later does not reach the content.
    content->SetText(m_text);
    content->SetKind(m_kind);
    return content;
}

LRESULT CPromptDlg::OnPromptResult(WPARAM wParam, LPARAM) {
    if (wParam == 1) {
        OnOK();
    } else {
        OnCancel();
    }
    return 0;
}

BOOL CPromptDlg::OnInitDialog() {
    CLayeredFrameDlg::OnInitDialog();
    if (m_end.Publish(m_hWnd)) { OnCancel(); }
    return TRUE;
}

void CPromptDlg::OnDestroy() {
    m_end.Withdraw();
    CLayeredFrameDlg::OnDestroy();
}

// WPARAM defaults to 0, which OnPromptResult takes as a refusal.
void CPromptDlg::RequestEnd() { m_end.RequestByPost(WM_PROMPT_RESULT); }
