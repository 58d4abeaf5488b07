#pragma once
// CPngButton: a picture button that paints itself through a kept memory buffer and follows its own
// four-valued state, driven by hit tests, clicks and its owner's CheckMouseLeave.
#include <windows.h>

#include "controls/CButtonPictures.h"
#include "controls/CSelfPaintedButton.h"
#include "controls/ImageSet.h"

class CPngButton : public CSelfPaintedButton {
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

    // A second call replaces the whole set. Each picture is decoded when its state is first shown; one that
    // does not load shows nothing but the white background.
    void SetImages(const ImageSet& images);
    void SetStretch(bool stretch) { m_stretch = stretch; }
    // screenPoint: the pointer in screen coordinates. Brings a button the pointer has left back to normal.
    void CheckMouseLeave(POINT screenPoint);
    // Frees the pictures; from then on only the white background is painted.
    void ReleaseImages();

    ButtonState GetState() const { return m_state; }
    const CButtonPictures& Pictures() const { return m_pictures; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnNcHitTest(POINT screenPoint);
    void OnLButtonDown(UINT flags, POINT clientPoint);
    void OnLButtonUp(UINT flags, POINT clientPoint);
    void DrawContent(HDC buffer, const CRect& client) override;

private:
    void Apply(Event event, bool inside);

    static constexpr COLORREF kBackground = RGB(255, 255, 255);

    CButtonPictures m_pictures{/*trimLastRowAndColumn=*/true};
    ButtonState m_state = ButtonState::Normal;
    bool m_stretch = false;
};
