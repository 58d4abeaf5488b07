#include "dialogs/CUsageArgeementsDlg.h"

#include "dialogs/CUsageArgeeementChildDlg.h"
#include "res/resource.h"

// The frame never carries its content: the content's drag flag starts set, so its first move already makes
// the frame follow it, and from then on the content always leads.
const FramePairLayout CUsageArgeementsDlg::kLayout{
    .shadowPngId = IDB_AGREEMENT_FRAME,
    .designSize = {610, 461},
    .rectRule = FrameRectRule::Centred,
    .scaleFromScreen = true,
    .contentFromComputedRect = true,
    .creationInset = {5, 4, 10, 11},
    .followInset = {5, 4, 5, 7},
    .highQualityShadow = false,
    .contentFollowsFrame = false,
    .title = L"rezazazu",
};

CUsageArgeementsDlg::CUsageArgeementsDlg(CWnd* parent)
    : CLayeredFrameDlg(IDD_AGREEMENT_FRAME, kLayout, parent) {}

BEGIN_MESSAGE_MAP(CUsageArgeementsDlg, CLayeredFrameDlg)
ON_MESSAGE(WM_AGREEMENT_START, &CUsageArgeementsDlg::OnAgreementStart)
END_MESSAGE_MAP()

std::unique_ptr<CContentDlg> CUsageArgeementsDlg::CreateContent() {
    return std::make_unique<CUsageArgeeementChildDlg>();
}

LRESULT CUsageArgeementsDlg::OnAgreementStart(WPARAM, LPARAM) {
    OnOK();
    return 1;
}
