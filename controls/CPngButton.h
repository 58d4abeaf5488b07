#pragma once
// CPngButton: a picture button that paints itself through a kept memory buffer and follows its own
// four-valued state, driven by hit tests, clicks and its owner's CheckMouseLeave.
#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "framework/CButton.h"
#include "framework/GdiObjects.h"

enum ButtonState { StateNormal = 1, StateHover = 2, StatePressed = 3, StateDisabled = 4 };

class CPngButton : public CButton {
public:
    // What moves the state: the button's own messages and the owner's leave check.
    enum class Event { HitTest, LButtonDown, LButtonUp, CheckMouseLeave };
    struct Transition {
        ButtonState state;
        bool repaint;
    };
    // The state after `event` at a point that lies `inside` the button (or not), while the window is
    // `enabled` (or not). Combinations without a rule keep the state and ask for no repaint.
    static Transition NextState(ButtonState state, Event event, bool enabled, bool inside);

    CPngButton();
    ~CPngButton() override;

    // Resource identifiers in this class's order: normal, hover, pressed, disabled. A second call replaces
    // the whole set; an identifier that does not load leaves its picture empty.
    void SetImages(UINT normal, UINT hover, UINT pressed, UINT disabled);
    void SetStretch(bool stretch) { m_stretch = stretch; }
    // screenPoint: the pointer in screen coordinates. Brings a button the pointer has left back to normal.
    void CheckMouseLeave(POINT screenPoint);
    // Frees the pictures; from then on only the white background is painted.
    void ReleaseImages();

    ButtonState GetState() const { return m_state; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    LRESULT OnNcHitTest(POINT screenPoint);
    void OnLButtonDown(UINT flags, POINT clientPoint);
    void OnLButtonUp(UINT flags, POINT clientPoint);
    LRESULT OnClassicDrawing(WPARAM wParam, LPARAM lParam);

private:
    void Apply(Event event, bool inside);
    Gdiplus::Image* ImageFor(ButtonState state) const;

    std::unique_ptr<Gdiplus::Image> m_imgNormal;
    std::unique_ptr<Gdiplus::Image> m_imgHover;
    std::unique_ptr<Gdiplus::Image> m_imgPressed;
    std::unique_ptr<Gdiplus::Image> m_imgDisabled;
    CMemoryDC m_memDC;
    CBitmap m_memBitmap;
    CBrush m_backBrush;
    CRect m_clientRect;
    ButtonState m_state = StateNormal;
    bool m_stretch = false;
    bool m_quiet = false;  // the button class's own drawing is being held back
};
