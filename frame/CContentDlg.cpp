#include "frame/CContentDlg.h"

#include "frame/CLayeredFrameDlg.h"

CContentDlg::CContentDlg(UINT templateId, bool dragging)
    : CDialog(templateId, nullptr), m_dragging(dragging) {}

CContentDlg::~CContentDlg() = default;

BEGIN_MESSAGE_MAP(CContentDlg, CDialog)
ON_WM_NCHITTEST()
ON_WM_MOVE()
END_MESSAGE_MAP()

LRESULT CContentDlg::OnNcHitTest(POINT screenPoint) {
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    const CRect strip = GetDragStrip(client);
    m_dragging = !strip.IsRectEmpty() && strip.PtInRect(screenPoint);
    if (m_dragging) return HTCAPTION;
    return CDialog::OnNcHitTest(screenPoint);
}

void CContentDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    if (!m_dragging) return;
    // The owner is the frame that created this window; any other owner has nothing to follow.
    auto* frame = dynamic_cast<CLayeredFrameDlg*>(GetParentWnd());
    if (frame == nullptr) return;
    CRect window;
    GetWindowRect(&window);
    frame->FollowContent(window.left, window.top, window.right, window.bottom);
}

bool CContentDlg::TakeKeyboard(bool last) {
    if (!IsWindow() || !IsWindowVisible() || !IsWindowEnabled()) return false;
    // With no starting control the search returns the first (or last) enabled, visible tab stop.
    HWND target = ::GetNextDlgTabItem(m_hWnd, nullptr, last ? TRUE : FALSE);
    if (!target || ::GetParent(target) != m_hWnd) return false;
    ShowKeyboardCues();
    ::SetFocus(target);
    return true;
}
