#include "controls/CCheckBoxBtn.h"

#include <string>

#include "controls/DrawHelpers.h"
#include "controls/PngResource.h"
#include "res/resource.h"

namespace {

constexpr int kCellSize = 16;  // one cell of the check mark strip, in the strip's pixels

}  // namespace

// The button class draws its classic box straight onto the screen while it handles these messages (a click
// ends in BM_SETCHECK, a press in BM_SETSTATE, focus changes draw the focus frame); each is held back and
// followed by a repaint of our own.
// clang-format off
BEGIN_MESSAGE_MAP(CCheckBoxBtn, CButton)
    ON_WM_PAINT()
    ON_MESSAGE(BM_SETCHECK, &CCheckBoxBtn::OnClassicDrawing)
    ON_MESSAGE(BM_SETSTATE, &CCheckBoxBtn::OnClassicDrawing)
    ON_MESSAGE(BM_SETSTYLE, &CCheckBoxBtn::OnClassicDrawing)
    ON_MESSAGE(WM_SETFOCUS, &CCheckBoxBtn::OnClassicDrawing)
    ON_MESSAGE(WM_KILLFOCUS, &CCheckBoxBtn::OnClassicDrawing)
    ON_MESSAGE(WM_ENABLE, &CCheckBoxBtn::OnClassicDrawing)
    ON_MESSAGE(WM_SETTEXT, &CCheckBoxBtn::OnClassicDrawing)
    ON_MESSAGE(WM_UPDATEUISTATE, &CCheckBoxBtn::OnClassicDrawing)
END_MESSAGE_MAP()
// clang-format on

CCheckBoxBtn::Layout CCheckBoxBtn::LayoutFor(const RECT& client, float scale) {
    const CRect area(client);
    const int side = ScaleLen(scale, kCellSize);
    Layout layout;
    layout.box.left = area.left;
    layout.box.top = area.Height() / 2 - ScaleLen(scale, kCellSize / 2);
    layout.box.right = layout.box.left + side;
    layout.box.bottom = layout.box.top + side;
    layout.text = area;
    layout.text.left += side + 2;
    return layout;
}

int CCheckBoxBtn::CellLeft(int checkState) { return checkState == BST_CHECKED ? kCellSize : 0; }

CCheckBoxBtn::CCheckBoxBtn() : m_backBrush(::CreateSolidBrush(RGB(241, 242, 246))) {}

CCheckBoxBtn::~CCheckBoxBtn() = default;

void CCheckBoxBtn::InitFontFromParent() { m_font = CreateFontFromWindow(GetParent()); }

LRESULT CCheckBoxBtn::OnClassicDrawing(WPARAM, LPARAM) {
    // The class draws only while the window counts as visible: hide it from that test for the default
    // processing, then show the new state in our own drawing at once.
    if (m_quiet || !(GetStyle() & WS_VISIBLE)) return Default();
    m_quiet = true;
    ::DefWindowProcW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    const LRESULT result = Default();
    ::DefWindowProcW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    m_quiet = false;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

void CCheckBoxBtn::OnPaint() {
    CPaintDC dc(m_hWnd);
    GetClientRect(&m_clientRect);
    // The buffer is made once, at the size the control has when it first paints.
    if (!EnsurePersistentBuffer(m_memDC, m_memBitmap, dc, m_clientRect.Width(), m_clientRect.Height()))
        return;

    CSelectObject bitmap(m_memDC, m_memBitmap);
    ::FillRect(m_memDC, &m_clientRect, m_backBrush);
    ::SetBkMode(m_memDC, TRANSPARENT);
    DrawContent(m_memDC);
    ::BitBlt(dc, 0, 0, m_clientRect.right, m_clientRect.bottom, m_memDC, 0, 0, SRCCOPY);
}

void CCheckBoxBtn::DrawContent(HDC dc) {
    // Without the strip only the background shows; the next paint tries to load it again.
    if (!m_checkImage) m_checkImage = LoadPngResource(IDB_CHECKBOX_STRIP);
    if (!m_checkImage) return;

    const Layout layout = LayoutFor(m_clientRect, m_scale);
    {
        Gdiplus::Graphics graphics(dc);
        DrawImagePart(graphics, m_checkImage.get(), layout.box, CellLeft(GetCheck()), 0, kCellSize,
                      kCellSize);
    }

    CSelectObject font(dc, m_font);
    const std::wstring text = GetWindowText();
    ::SetTextColor(dc, RGB(0, 0, 0));
    RECT textRect = layout.text;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER);
}
