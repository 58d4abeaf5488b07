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
};
