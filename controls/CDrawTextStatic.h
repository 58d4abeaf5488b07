#pragma once
// CDrawTextStatic: a static text drawn by itself, with its own background colour, text colour and alignment.
#include <windows.h>

#include <optional>

#include "framework/CStatic.h"
#include "framework/GdiObjects.h"

class CDrawTextStatic : public CStatic {
public:
    // Alignment codes (SetAlign); any other code draws no text.
    enum AlignCode : int {
        kWrappedLeft = 0,
        kSingleLineLeft = 1,
        kSingleLineCentred = 2,
        kWrappedRight = 3,
    };

    // DrawTextW flags for an alignment code; no value: the code draws no text.
    static std::optional<UINT> FormatForAlign(int code);

    CDrawTextStatic();
    ~CDrawTextStatic() override;

    // Creates the control's own copy of its parent's font (called once by the owner).
    void InitFontFromParent();
    // The control draws in the normal colour; the highlight colour is only kept.
    void SetTextColors(COLORREF normal, COLORREF highlight);
    // Takes effect only before the first paint, which makes the background brush once.
    void SetBackColor(COLORREF color);
    void SetAlign(int code);
    // True when the point, in screen coordinates, lies in the control's window rectangle.
    bool HitTest(POINT screenPoint) const;

    COLORREF GetNormalColor() const { return m_normalColor; }
    COLORREF GetHighlightColor() const { return m_highlightColor; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

private:
    CBrush m_backBrush;
    CRect m_clientRect;
    CFont m_font;
    COLORREF m_normalColor = RGB(0, 0, 0);
    COLORREF m_highlightColor = RGB(0, 0, 255);
    COLORREF m_backColor = RGB(255, 255, 255);
    int m_align = 0;
};
