#include "controls/CCheckBoxBtn.h"

#include <string>

#include "controls/DrawHelpers.h"
#include "controls/PngPicture.h"
#include "framework/Scaling.h"
#include "res/resource.h"

namespace {

constexpr int kCellSize = 16;  // one cell of the check mark strip, in the strip's pixels
constexpr COLORREF kBackground = RGB(241, 242, 246);

}  // namespace

CCheckBoxBtn::Layout CCheckBoxBtn::LayoutFor(const RECT& client, float scale) {
    const CRect area(client);
    const int side = Scaled(scale, kCellSize);
    Layout layout;
    layout.box.left = area.left;
    layout.box.top = area.Height() / 2 - Scaled(scale, kCellSize / 2);
    layout.box.right = layout.box.left + side;
    layout.box.bottom = layout.box.top + side;
    layout.text = area;
    layout.text.left += side + 2;
    return layout;
}

int CCheckBoxBtn::CellLeft(int checkState) { return checkState == BST_CHECKED ? kCellSize : 0; }

CCheckBoxBtn::CCheckBoxBtn() : CSelfPaintedButton(kBackground) {}

CCheckBoxBtn::~CCheckBoxBtn() = default;

void CCheckBoxBtn::InitFontFromParent() { m_font = CreateFontFromWindow(GetParent()); }

void CCheckBoxBtn::DrawContent(HDC dc, const CRect& client) {
    // Without the strip only the background shows; the next paint tries to load it again.
    if (!m_strip) { m_strip = LoadPngPicture(IDB_CHECKBOX_STRIP); }
    if (!m_strip) { return; }

    const Layout layout = LayoutFor(client, m_scale);
    // One fitted piece per cell: at a scale other than 1 each is scaled once and then only blitted.
    const int cellLeft = CellLeft(GetCheck());
    CFittedPicture& cell = m_cells[cellLeft == 0 ? 0 : 1];
    if (!cell) { cell.Reset(m_strip, RECT{cellLeft, 0, cellLeft + kCellSize, kCellSize}); }
    cell.DrawOverColour(dc, layout.box, kBackground);

    CSelectObject font(dc, m_font);
    const std::wstring text = GetWindowText();
    ::SetTextColor(dc, RGB(0, 0, 0));
    RECT textRect = layout.text;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER);
}
