#include "controls/CGDIPngButton.h"

#include <commctrl.h>

// clang-format off
BEGIN_MESSAGE_MAP(CGDIPngButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()
// clang-format on

CGDIPngButton::DrawPlan CGDIPngButton::PlanDraw(bool released, bool firstDraw, bool disabledLook,
                                                bool selected, bool hover) {
    DrawPlan plan;
    if (released) { return plan; }
    plan.restoreSnapshot = !firstDraw;
    if (disabledLook) {
        plan.count = 1;
        plan.pictures[0] = Picture::Disabled;
    } else if (selected) {
        plan.count = 2;
        plan.pictures[1] = Picture::Pressed;
    } else if (hover) {
        plan.count = 2;
        plan.pictures[1] = Picture::Hover;
    } else {
        plan.count = 1;
        // A hover or pressed look must never end up in the snapshot: only a normal draw arms it.
        plan.armSnapshot = firstDraw;
    }
    return plan;
}

CGDIPngButton::CGDIPngButton() = default;

CGDIPngButton::~CGDIPngButton() = default;

void CGDIPngButton::SetImages(const ImageSet& images) { m_pictures.Set(images); }

void CGDIPngButton::ReleaseImages() {
    m_released = true;
    m_pictures.Release();
}

BOOL CGDIPngButton::SetDisabledLook(BOOL show) {
    if (!m_released) {
        m_disabledLook = show != FALSE;
        Invalidate(TRUE);
    }
    return TRUE;
}

void CGDIPngButton::PreSubclassWindow() {
    // Whatever the template says, the button is drawn by DrawItem.
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

CFittedPicture* CGDIPngButton::PictureFor(Picture picture) {
    switch (picture) {
        case Picture::Pressed:
            return m_pictures.For(ButtonState::Pressed);
        case Picture::Hover:
            return m_pictures.For(ButtonState::Hover);
        case Picture::Disabled:
            return m_pictures.For(ButtonState::Disabled);
        case Picture::Normal:
            break;
    }
    return m_pictures.For(ButtonState::Normal);
}

void CGDIPngButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
    const DrawPlan plan = PlanDraw(m_released, m_firstDraw, m_disabledLook, selected, m_hover);
    if (m_released) { return; }

    HDC dc = drawItem->hDC;  // borrowed from the request
    CRect client;
    GetClientRect(&client);
    if (plan.restoreSnapshot && m_snapshot) {
        CClientDC clientDC(m_hWnd);
        ::BitBlt(clientDC, client.left, client.top, client.Width(), client.Height(), m_snapshot, 0, 0,
                 SRCCOPY);
    }
    // Each picture at the button's size: blitted when that is its own, else scaled once and kept.
    for (int i = 0; i < plan.count; ++i) {
        if (CFittedPicture* picture = PictureFor(plan.pictures[i])) { picture->Draw(dc, client); }
    }
    if (plan.armSnapshot) {
        m_backgroundSaved = false;
        m_firstDraw = false;
    }
}

BOOL CGDIPngButton::OnEraseBkgnd(HDC dc) {
    if (!m_backgroundSaved && !m_released) {
        CRect client;
        GetClientRect(&client);
        if (m_snapshot.Create(dc)) {
            m_snapshotBitmap.Reset(::CreateCompatibleBitmap(dc, client.Width(), client.Height()));
            // The bitmap stays selected for the button's life; the DC is deleted before it.
            if (m_snapshotBitmap) { ::SelectObject(m_snapshot, m_snapshotBitmap); }
            ::BitBlt(m_snapshot, 0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
        }
        m_backgroundSaved = true;
    }
    // The system never paints the button's background itself.
    return TRUE;
}

void CGDIPngButton::OnMouseMove(UINT, POINT) {
    if (!m_tracking) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = 1;
        if (::_TrackMouseEvent(&track)) { m_tracking = true; }
    }
    Default();
}

void CGDIPngButton::OnMouseHover(UINT, POINT) {
    if (m_released) { return; }
    m_hover = true;
    Invalidate(TRUE);
}

void CGDIPngButton::OnMouseLeave() {
    if (m_released) { return; }
    m_tracking = false;
    m_hover = false;
    Invalidate(TRUE);
}
