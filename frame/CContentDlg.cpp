#include "frame/CContentDlg.h"

#include "controls/PngPicture.h"
#include "frame/CLayeredFrameDlg.h"
#include "framework/GdiObjects.h"
#include "libs/common/StartupMark.h"

CContentDlg::CContentDlg(UINT templateId, bool dragging, UINT backgroundPng)
    : CDialog(templateId, nullptr), m_dragging(dragging), m_backgroundPng(backgroundPng) {}

CContentDlg::~CContentDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CContentDlg, CDialog)
    ON_WM_NCHITTEST()
    ON_WM_MOVE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

LRESULT CContentDlg::OnNcHitTest(POINT screenPoint) {
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    const CRect strip = GetDragStrip(client);
    m_dragging = !strip.IsRectEmpty() && strip.PtInRect(screenPoint);
    if (m_dragging) { return HTCAPTION; }
    return CDialog::OnNcHitTest(screenPoint);
}

void CContentDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    if (!m_dragging) { return; }
    // The owner is the frame that created this window; any other owner has nothing to follow.
    auto* frame = dynamic_cast<CLayeredFrameDlg*>(GetParentWnd());
    if (frame == nullptr) { return; }
    CRect window;
    GetWindowRect(&window);
    frame->FollowContent(window.left, window.top, window.right, window.bottom);
}

std::shared_ptr<const CPicture> CContentDlg::BackgroundPicture() {
    if (!m_background && m_backgroundPng != 0) { m_background.Reset(LoadPngPicture(m_backgroundPng)); }
    return m_background.Source();
}

BOOL CContentDlg::OnEraseBkgnd(HDC dc) {
    // A missing picture is looked for again at the next paint.
    if (!BackgroundPicture()) { return TRUE; }
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) { return TRUE; }
    CBufferDC buffer(dc, client.Width(), client.Height());
    if (!buffer) { return TRUE; }
    // A new buffer is black; scaled, the background over it is kept and only blitted by later paints.
    m_background.DrawOverColour(buffer, client, RGB(0, 0, 0));
    if (DrawOverBackground(buffer, client)) { buffer.CopyTo(dc); }
    StartupMark("content painted");
    return TRUE;
}

void CContentDlg::OnDestroy() {
    CDialog::OnDestroy();
    m_background.Reset(nullptr);
}

bool CContentDlg::TakeKeyboard(bool last) {
    if (!IsWindow() || !IsWindowVisible() || !IsWindowEnabled()) { return false; }
    // With no starting control the search returns the first (or last) enabled, visible tab stop.
    HWND target = ::GetNextDlgTabItem(m_hWnd, nullptr, last ? TRUE : FALSE);
    if (!target || ::GetParent(target) != m_hWnd) { return false; }
    ShowKeyboardCues();
    ::SetFocus(target);
    return true;
}
