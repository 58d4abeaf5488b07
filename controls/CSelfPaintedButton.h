#pragma once
// CSelfPaintedButton: a button that paints itself, never in the system's classic look, through a memory
// buffer made at its first paint and kept for its life. Derived buttons draw their content over its
// background colour.
#include <windows.h>

#include "framework/CButton.h"
#include "framework/GdiObjects.h"

class CSelfPaintedButton : public CButton {
public:
    explicit CSelfPaintedButton(COLORREF background);
    ~CSelfPaintedButton() override;

protected:
    // Draws the content into the buffer, which holds the background colour and transparent text mode.
    virtual void DrawContent(HDC buffer, const CRect& client) = 0;

    DECLARE_MESSAGE_MAP()
    void OnPaint();
    LRESULT OnClassicDrawing(WPARAM wParam, LPARAM lParam);

private:
    CMemoryDC m_memDC;
    CBitmap m_memBitmap;
    CBrush m_backBrush;
    CRect m_clientRect;
    bool m_quiet = false;  // the button class's own drawing is being held back
};
