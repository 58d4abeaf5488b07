#include "controls/CSelfPaintedButton.h"

#include "controls/DrawHelpers.h"

// The button class draws its classic look straight onto the screen while it handles these messages (a
// click ends in BM_SETCHECK, a press in BM_SETSTATE, focus changes draw the focus frame, enabling and the
// dialog's default-button style redraw it); each is held back and followed by a repaint of our own, so the
// button always shows its own drawing of its state.
// clang-format off
BEGIN_MESSAGE_MAP(CSelfPaintedButton, CButton)
    ON_WM_PAINT()
    ON_MESSAGE(BM_SETSTATE, &CSelfPaintedButton::OnClassicDrawing)
    ON_MESSAGE(BM_SETCHECK, &CSelfPaintedButton::OnClassicDrawing)
    ON_MESSAGE(BM_SETSTYLE, &CSelfPaintedButton::OnClassicDrawing)
    ON_MESSAGE(WM_SETFOCUS, &CSelfPaintedButton::OnClassicDrawing)
    ON_MESSAGE(WM_KILLFOCUS, &CSelfPaintedButton::OnClassicDrawing)
    ON_MESSAGE(WM_ENABLE, &CSelfPaintedButton::OnClassicDrawing)
    ON_MESSAGE(WM_SETTEXT, &CSelfPaintedButton::OnClassicDrawing)
    ON_MESSAGE(WM_UPDATEUISTATE, &CSelfPaintedButton::OnClassicDrawing)
END_MESSAGE_MAP()
// clang-format on

CSelfPaintedButton::CSelfPaintedButton(COLORREF background) : m_backBrush(::CreateSolidBrush(background)) {}

CSelfPaintedButton::~CSelfPaintedButton() = default;

LRESULT CSelfPaintedButton::OnClassicDrawing(WPARAM, LPARAM) {
    // The class draws only while the window counts as visible: hide it from that test for the default
    // processing, then paint our own drawing at once.
    if (m_quiet || !(GetStyle() & WS_VISIBLE)) { return Default(); }
    m_quiet = true;
    ::DefWindowProcW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    const LRESULT result = Default();
    ::DefWindowProcW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    m_quiet = false;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

void CSelfPaintedButton::OnPaint() {
    CPaintDC dc(m_hWnd);
    GetClientRect(&m_clientRect);
    // The buffer is made once, at the size the button has when it first paints.
    if (!EnsurePersistentBuffer(m_memDC, m_memBitmap, dc, m_clientRect.Width(), m_clientRect.Height())) {
        return;
    }

    CSelectObject bitmap(m_memDC, m_memBitmap);
    ::FillRect(m_memDC, &m_clientRect, m_backBrush);
    ::SetBkMode(m_memDC, TRANSPARENT);
    DrawContent(m_memDC, m_clientRect);
    ::BitBlt(dc, 0, 0, m_clientRect.right, m_clientRect.bottom, m_memDC, 0, 0, SRCCOPY);
}
