#pragma once
// CButton: a BUTTON control bound to an object; owner-draw requests sent to its parent come back to DrawItem.
#include "framework/CWnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int state);
    // Owner-drawn buttons override this; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // After the button has painted itself: the focus cue, while it has the keyboard focus and the keyboard
    // has been used in its dialog (CDialog::KeyboardCuesShown). Focus and cue changes repaint it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawFocusCue();
};
