#include "repair/CCorvaneSfcRepairDlgOP.h"

#include "frame/FrameGeometry.h"
#include "res/resource.h"

// The frame centres itself and brings the panel along; the panel leads only once the user drags it.
CCorvaneSfcRepairDlgOP::CCorvaneSfcRepairDlgOP() : CContentDlg(IDD_MAIN_PANEL, /*dragging=*/false) {}

void CCorvaneSfcRepairDlgOP::LayoutControls() {}

CRect CCorvaneSfcRepairDlgOP::GetDragStrip(const CRect& clientOnScreen) const {
    return FrameGeometry::TopDragStrip(clientOnScreen, 50, 86);
}
