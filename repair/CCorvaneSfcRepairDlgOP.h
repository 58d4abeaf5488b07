#pragma once
// CCorvaneSfcRepairDlgOP: the main content panel, the face of the main window pair.
#include "frame/CContentDlg.h"

class CCorvaneSfcRepairDlgOP : public CContentDlg {
public:
    CCorvaneSfcRepairDlgOP();

    void LayoutControls() override;

protected:
    // The top 50 pixels of the client area, less the right-most 86 where CLOSE and MIN sit (not scaled).
    CRect GetDragStrip(const CRect& clientOnScreen) const override;
};
