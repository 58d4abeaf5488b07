#include "framework/CButton.h"

#include "framework/CDialog.h"
#include "framework/GdiObjects.h"

int CButton::GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }

void CButton::SetCheck(int state) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(state), 0); }

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result) { *result = TRUE; }
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (!m_hWnd) { return result; }
    switch (message) {
        case WM_PAINT:
            DrawFocusCue();
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE:
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            break;
        default:
            break;
    }
    return result;
}

void CButton::DrawFocusCue() {
    if (::GetFocus() != m_hWnd) { return; }
    const auto* dialog = dynamic_cast<const CDialog*>(FromHandlePermanent(::GetParent(m_hWnd)));
    if (dialog == nullptr || !dialog->KeyboardCuesShown()) { return; }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // A small button (the prompt's close cross) keeps its picture whole: the cue goes around its edge.
    const int inset = (client.right - client.left) > 24 && (client.bottom - client.top) > 16 ? 3 : 0;
    ::InflateRect(&client, -inset, -inset);
    CClientDC dc(m_hWnd);
    if (dc) { ::DrawFocusRect(dc, &client); }
}
