#pragma once
// CContentDlg: the content dialog of a window pair. It lies over its frame's interior, carries the controls,
// and lets the user drag the whole pair by a strip of its client area; the frame (CLayeredFrameDlg) creates
// it.
#include <memory>

#include "controls/CFittedPicture.h"
#include "controls/CPicture.h"
#include "framework/CDialog.h"

class CContentDlg : public CDialog {
public:
    // `dragging` is the drag flag's starting value: true makes the frame follow the content from the
    // content's first move on (the content leads from its creation), false leaves the frame leading until a
    // drag.
    // `backgroundPng`: the PNG resource painted over the whole client area, 0 for none.
    CContentDlg(UINT templateId, bool dragging, UINT backgroundPng = 0);
    ~CContentDlg() override;

    // Places the controls; called once by the frame after it has created, placed and shown the window.
    virtual void LayoutControls() = 0;

    // The frame has been asked to close (its WM_CLOSE) and its modal loop is ending. A content whose work
    // holds a loop of its own above the frame's (a modal window opened from it) ends that work here.
    virtual void OnFrameClosing() {}

    // Gives the keyboard focus to this content's first tab stop (its last with `last`), which activates the
    // content, and shows the focus cues. False when the content is not shown or has no control to take it.
    bool TakeKeyboard(bool last);

    // Scale factor of the pair; the frame writes it before the window is created.
    float m_scale = 1.0f;

    bool IsDragging() const { return m_dragging; }

protected:
    // The drag strip in screen coordinates, cut from the client rectangle given in screen coordinates.
    // An empty rectangle means the content cannot be dragged (FrameGeometry::TopDragStrip builds the usual
    // one).
    virtual CRect GetDragStrip(const CRect& clientOnScreen) const = 0;

    // WM_NCHITTEST: HTCAPTION inside the drag strip (the system then drags this window), the default answer
    // outside; sets the drag flag accordingly. A content that handles WM_NCHITTEST itself calls this one.
    LRESULT OnNcHitTest(POINT screenPoint);
    // WM_MOVE: while the drag flag is set, asks the owner frame to follow this window.
    void OnMove(int x, int y);

    bool m_dragging;

    // The background picture, decoded at its first use (the first paint, or a control that borrows a piece
    // of it); empty when it cannot be loaded.
    std::shared_ptr<const CPicture> BackgroundPicture();
    // Draws over the background in the off-screen buffer of the paint, before it reaches the screen. False:
    // nothing of this paint is shown.
    virtual bool DrawOverBackground(HDC /*buffer*/, const CRect& /*client*/) { return true; }

    // WM_ERASEBKGND: the one paint of a content. Background and whatever DrawOverBackground adds are
    // composed off-screen and copied in one piece, so the screen never shows the one without the other.
    // Without its picture the area stays unpainted. Always reports the background as erased.
    BOOL OnEraseBkgnd(HDC dc);
    // WM_DESTROY: lets go of the background picture. A content that handles WM_DESTROY itself calls this.
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    UINT m_backgroundPng;
    CFittedPicture m_background;
};
