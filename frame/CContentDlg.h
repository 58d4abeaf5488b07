#pragma once
// CContentDlg: the content dialog of a window pair. It lies over its frame's interior, carries the controls,
// and lets the user drag the whole pair by a strip of its client area; the frame (CLayeredFrameDlg) creates
// it.
#include "framework/CDialog.h"

class CContentDlg : public CDialog {
public:
    // `dragging` is the drag flag's starting value: true makes the frame follow the content from the
    // content's first move on (the content leads from its creation), false leaves the frame leading until a
    // drag.
    CContentDlg(UINT templateId, bool dragging);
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

    DECLARE_MESSAGE_MAP()
};
