#include "dialogs/CUsageArgeementsDlg.h"

#include "dialogs/CUsageArgeeementChildDlg.h"
#include "res/resource.h"

// The frame never carries its content: the content's drag flag starts set, so its first move already makes
// the frame follow it, and from then on the content always leads.
const FramePairLayout CUsageArgeementsDlg::kLayout{
    .shadowPngId = IDB_AGREEMENT_FRAME,
    .designSize = {610, 461},
    .contentFromComputedRect = true,
    .contentFollowsFrame = false,
    .title = L"rezazazu",
};

CUsageArgeementsDlg::CUsageArgeementsDlg(CWnd* parent)
    : CLayeredFrameDlg(IDD_AGREEMENT_FRAME, kLayout, parent) {}

// clang-format off
BEGIN_MESSAGE_MAP(CUsageArgeementsDlg, CLayeredFrameDlg)
    ON_MESSAGE(WM_AGREEMENT_START, &CUsageArgeementsDlg::OnAgreementStart)
END_MESSAGE_MAP()
// clang-format on

std::unique_ptr<CContentDlg> CUsageArgeementsDlg::CreateContent() {
    return std::make_unique<CUsageArgeeementChildDlg>();
}

LRESULT CUsageArgeementsDlg::OnAgreementStart(WPARAM, LPARAM) {
    OnOK();
    return 1;
}
