#include "controls/CPngButton.h"

#include "controls/DrawHelpers.h"
#include "controls/PngResource.h"

// The button class draws its classic push button straight onto the screen while it handles the second group
// (press and release, focus, enabling, the dialog's default-button style); each is held back and followed by
// a repaint of our own, so that the button always shows the picture of its own state.
// clang-format off
BEGIN_MESSAGE_MAP(CPngButton, CButton)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(BM_SETSTATE, &CPngButton::OnClassicDrawing)
    ON_MESSAGE(BM_SETCHECK, &CPngButton::OnClassicDrawing)
    ON_MESSAGE(BM_SETSTYLE, &CPngButton::OnClassicDrawing)
    ON_MESSAGE(WM_SETFOCUS, &CPngButton::OnClassicDrawing)
    ON_MESSAGE(WM_KILLFOCUS, &CPngButton::OnClassicDrawing)
    ON_MESSAGE(WM_ENABLE, &CPngButton::OnClassicDrawing)
    ON_MESSAGE(WM_SETTEXT, &CPngButton::OnClassicDrawing)
    ON_MESSAGE(WM_UPDATEUISTATE, &CPngButton::OnClassicDrawing)
END_MESSAGE_MAP()
// clang-format on

CPngButton::Transition CPngButton::NextState(ButtonState state, Event event, bool enabled, bool inside) {
    const Transition keep{state, false};
    if (!enabled) {
        // A disabled window shows its disabled picture at whatever reaches it first.
        if (state != StateDisabled) return {StateDisabled, true};
        return keep;
    }
    switch (event) {
        case Event::HitTest:
            if (inside && state == StateNormal) return {StateHover, true};
            if (!inside && state == StateHover) return {StateNormal, true};
            return keep;
        case Event::LButtonDown:
            return inside ? Transition{StatePressed, true} : keep;
        case Event::LButtonUp:
            return inside ? Transition{StateHover, true} : keep;
        case Event::CheckMouseLeave:
            if (!inside && state != StateNormal) return {StateNormal, true};
            return keep;
    }
    return keep;
}

CPngButton::CPngButton() : m_backBrush(::CreateSolidBrush(RGB(255, 255, 255))) {}

CPngButton::~CPngButton() = default;

void CPngButton::SetImages(UINT normal, UINT hover, UINT pressed, UINT disabled) {
    m_imgNormal = LoadPngResource(normal);
    m_imgHover = LoadPngResource(hover);
    m_imgPressed = LoadPngResource(pressed);
    m_imgDisabled = LoadPngResource(disabled);
}

void CPngButton::ReleaseImages() {
    m_imgNormal.reset();
    m_imgHover.reset();
    m_imgPressed.reset();
    m_imgDisabled.reset();
}

void CPngButton::CheckMouseLeave(POINT screenPoint) {
    CRect window;
    GetWindowRect(&window);
    Apply(Event::CheckMouseLeave, window.PtInRect(screenPoint));
}

void CPngButton::Apply(Event event, bool inside) {
    const Transition next = NextState(m_state, event, IsWindowEnabled() != FALSE, inside);
    m_state = next.state;
    if (next.repaint) Invalidate(TRUE);
}

LRESULT CPngButton::OnNcHitTest(POINT screenPoint) {
    CRect window;
    GetWindowRect(&window);
    Apply(Event::HitTest, window.PtInRect(screenPoint));
    return Default();
}

void CPngButton::OnLButtonDown(UINT, POINT clientPoint) {
    CRect client;
    GetClientRect(&client);
    Apply(Event::LButtonDown, client.PtInRect(clientPoint));
    Default();
}

void CPngButton::OnLButtonUp(UINT, POINT clientPoint) {
    CRect client;
    GetClientRect(&client);
    Apply(Event::LButtonUp, client.PtInRect(clientPoint));
    Default();
}

LRESULT CPngButton::OnClassicDrawing(WPARAM, LPARAM) {
    // The class draws only while the window counts as visible: hide it from that test for the default
    // processing, then paint our own picture at once.
    if (m_quiet || !(GetStyle() & WS_VISIBLE)) return Default();
    m_quiet = true;
    ::DefWindowProcW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    const LRESULT result = Default();
    ::DefWindowProcW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    m_quiet = false;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

Gdiplus::Image* CPngButton::ImageFor(ButtonState state) const {
    switch (state) {
        case StateHover:
            return m_imgHover.get();
        case StatePressed:
            return m_imgPressed.get();
        case StateDisabled:
            return m_imgDisabled.get();
        case StateNormal:
            break;
    }
    return m_imgNormal.get();
}

void CPngButton::OnPaint() {
    CPaintDC dc(m_hWnd);
    GetClientRect(&m_clientRect);
    // The buffer is made once, at the size the button has when it first paints.
    if (!EnsurePersistentBuffer(m_memDC, m_memBitmap, dc, m_clientRect.Width(), m_clientRect.Height()))
        return;

    CSelectObject bitmap(m_memDC, m_memBitmap);
    ::FillRect(m_memDC, &m_clientRect, m_backBrush);
    ::SetBkMode(m_memDC, TRANSPARENT);
    {
        Gdiplus::Graphics graphics(m_memDC.Get());
        if (m_imgNormal && m_imgHover && m_imgPressed && m_imgDisabled) {
            Gdiplus::Image* image = ImageFor(m_state);
            const INT width = static_cast<INT>(image->GetWidth());
            const INT height = static_cast<INT>(image->GetHeight());
            const CRect destination(m_clientRect.left, m_clientRect.top,
                                    m_clientRect.left + (m_stretch ? m_clientRect.Width() : width),
                                    m_clientRect.top + (m_stretch ? m_clientRect.Height() : height));
            // Without its last column and row, the picture is scaled onto the destination.
            DrawImagePart(graphics, image, destination, 0, 0, width - 1, height - 1);
        }
    }
    ::BitBlt(dc, 0, 0, m_clientRect.right, m_clientRect.bottom, m_memDC, 0, 0, SRCCOPY);
}
