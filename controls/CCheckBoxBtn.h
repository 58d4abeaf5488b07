#pragma once
// CCheckBoxBtn: an automatic check box that draws its box from the check mark strip and its text beside it,
// always through its own memory buffer and never in the system's classic look.
#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "framework/CButton.h"
#include "framework/GdiObjects.h"

class CCheckBoxBtn : public CButton {
public:
    struct Layout {
        CRect box;   // where the 16x16 cell of the strip is drawn, scaled
        CRect text;  // where the window text is drawn
    };
    // The box and text rectangles in a client rectangle at a scale factor.
    static Layout LayoutFor(const RECT& client, float scale);
    // Left edge of the strip's cell for a check state: the checked cell for 1, the unchecked one otherwise.
    static int CellLeft(int checkState);

    CCheckBoxBtn();
    ~CCheckBoxBtn() override;

    // Creates the control's own copy of its parent's font (called once by the owner).
    void InitFontFromParent();

    float m_scale = 1.0f;  // the owner's scale factor, written before the first paint

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    LRESULT OnClassicDrawing(WPARAM wParam, LPARAM lParam);

private:
    void DrawContent(HDC dc);

    std::unique_ptr<Gdiplus::Image> m_checkImage;
    CMemoryDC m_memDC;
    CBitmap m_memBitmap;
    CBrush m_backBrush;
    CRect m_clientRect;
    CFont m_font;
    bool m_quiet = false;  // the button class's own drawing is being held back
};
