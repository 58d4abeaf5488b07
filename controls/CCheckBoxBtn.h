#pragma once
// CCheckBoxBtn: an automatic check box that draws its box from the check mark strip and its text beside it,
// always through its own memory buffer and never in the system's classic look.
#include <windows.h>

#include <array>
#include <memory>

#include "controls/CFittedPicture.h"
#include "controls/CPicture.h"
#include "controls/CSelfPaintedButton.h"
#include "framework/GdiObjects.h"

class CCheckBoxBtn : public CSelfPaintedButton {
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
    void DrawContent(HDC dc, const CRect& client) override;

private:
    std::shared_ptr<const CPicture> m_strip;  // the check mark strip, loaded at the first paint
    std::array<CFittedPicture, 2> m_cells;    // unchecked, checked
    CFont m_font;
};
