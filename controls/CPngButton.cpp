#include "controls/CPngButton.h"

// The classic drawing is held back by the base; the button's own messages move its state.
// clang-format off
BEGIN_MESSAGE_MAP(CPngButton, CSelfPaintedButton)
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()
// clang-format on

CPngButton::Transition CPngButton::NextState(ButtonState state, Event event, bool enabled, bool inside) {
    const Transition keep{state, false};
    if (!enabled) {
        // A disabled window shows its disabled picture at whatever reaches it first.
        if (state != ButtonState::Disabled) { return {ButtonState::Disabled, true}; }
        return keep;
    }
    switch (event) {
        case Event::HitTest:
            if (inside && state == ButtonState::Normal) { return {ButtonState::Hover, true}; }
            if (!inside && state == ButtonState::Hover) { return {ButtonState::Normal, true}; }
            return keep;
        case Event::LButtonDown:
            return inside ? Transition{ButtonState::Pressed, true} : keep;
        case Event::LButtonUp:
            return inside ? Transition{ButtonState::Hover, true} : keep;
        case Event::CheckMouseLeave:
            if (!inside && state != ButtonState::Normal) { return {ButtonState::Normal, true}; }
            return keep;
    }
    return keep;
}

CPngButton::CPngButton() : CSelfPaintedButton(kBackground) {}

CPngButton::~CPngButton() = default;

void CPngButton::SetImages(const ImageSet& images) { m_pictures.Set(images); }

void CPngButton::ReleaseImages() { m_pictures.Release(); }

void CPngButton::CheckMouseLeave(POINT screenPoint) {
    CRect window;
    GetWindowRect(&window);
    Apply(Event::CheckMouseLeave, window.PtInRect(screenPoint));
}

void CPngButton::Apply(Event event, bool inside) {
    const Transition next = NextState(m_state, event, IsWindowEnabled() != FALSE, inside);
    m_state = next.state;
    if (next.repaint) { Invalidate(TRUE); }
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

void CPngButton::DrawContent(HDC buffer, const CRect& client) {
    CFittedPicture* picture = m_pictures.For(m_state);
    if (!picture) { return; }
    const CPicture& whole = *picture->Source();
    const CRect destination(client.left, client.top,
                            client.left + (m_stretch ? client.Width() : whole.Width()),
                            client.top + (m_stretch ? client.Height() : whole.Height()));
    // Without its last column and row, the picture is scaled onto the destination; over the white of the
    // whole button, the scaled result is kept and later paints of the state only blit it.
    if (destination == client) {
        picture->DrawOverColour(buffer, destination, kBackground);
    } else {
        picture->Draw(buffer, destination);
    }
}
