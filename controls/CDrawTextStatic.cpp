#include "controls/CDrawTextStatic.h"

#include <string>

#include "controls/DrawHelpers.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDrawTextStatic, CStatic)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, &CDrawTextStatic::OnSetText)
END_MESSAGE_MAP()
// clang-format on

std::optional<UINT> CDrawTextStatic::FormatForAlign(int code) {
    switch (code) {
        case 0:
            return DT_WORDBREAK | DT_VCENTER;
        case 1:
        case 4:
            return DT_SINGLELINE | DT_VCENTER;
        case 2:
            return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        case 3:
            return DT_WORDBREAK | DT_VCENTER | DT_RIGHT;
        default:
            return std::nullopt;
    }
}

CDrawTextStatic::CDrawTextStatic() = default;

CDrawTextStatic::~CDrawTextStatic() = default;

void CDrawTextStatic::InitFontFromParent() { m_font = CreateFontFromWindow(GetParent()); }

void CDrawTextStatic::SetTextColors(COLORREF normal, COLORREF highlight) {
    m_normalColor = normal;
    m_highlightColor = highlight;
}

void CDrawTextStatic::SetBackColor(COLORREF color) { m_backColor = color; }

void CDrawTextStatic::SetAlign(int code) { m_align = code; }

bool CDrawTextStatic::HitTest(POINT screenPoint) const {
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(screenPoint);
}

LRESULT CDrawTextStatic::OnSetText(WPARAM wParam, LPARAM lParam) {
    // The static class would draw the new text in its own look straight onto the screen; the text is stored
    // as every window's text is, and shown by our own paint.
    const LRESULT result = ::DefWindowProcW(m_hWnd, WM_SETTEXT, wParam, lParam);
    Invalidate(TRUE);
    return result;
}

void CDrawTextStatic::OnPaint() {
    CPaintDC dc(m_hWnd);
    GetClientRect(&m_clientRect);
    CBufferDC buffer(dc, m_clientRect.Width(), m_clientRect.Height());
    if (!buffer) { return; }

    // Made once: a later SetBackColor no longer changes what is drawn.
    if (!m_backBrush) { m_backBrush.Reset(::CreateSolidBrush(m_backColor)); }
    ::FillRect(buffer, &m_clientRect, m_backBrush);
    ::SetBkMode(buffer, TRANSPARENT);
    {
        CSelectObject font(buffer, m_font);
        const std::optional<UINT> format = FormatForAlign(m_align);
        if (format) {
            const std::wstring text = GetWindowText();
            ::SetTextColor(buffer, m_normalColor);
            RECT textRect = m_clientRect;
            // The texts are messages, labels and addresses, never captions with a mnemonic: an '&' (an
            // address's query has them) is drawn as it is, not taken for the underline of the next letter.
            ::DrawTextW(buffer, text.c_str(), static_cast<int>(text.size()), &textRect,
                        *format | DT_NOPREFIX);
        }
    }
    buffer.CopyTo(dc);
}
