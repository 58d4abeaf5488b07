#pragma once
// CUsageArgeementsDlg: the frame of the usage agreement, the program's first window. Its content leads from
// the start (the pair opens centred on the whole screen); the start button ends it with IDOK, closing with
// IDCANCEL.
#include "frame/CLayeredFrameDlg.h"

class CUsageArgeementsDlg : public CLayeredFrameDlg {
public:
    explicit CUsageArgeementsDlg(CWnd* parent = nullptr);

    static const FramePairLayout kLayout;

protected:
    std::unique_ptr<CContentDlg> CreateContent() override;

    // WM_AGREEMENT_START from the content's start button: ends the dialog with IDOK. Returns 1.
    LRESULT OnAgreementStart(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
