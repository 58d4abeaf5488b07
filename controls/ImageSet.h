#pragma once
// ImageSet: the four PNG resources of a picture button, one per state, always in this order: normal, hover,
// pressed, disabled. The factories say how a button's pictures lie among the resources.
#include <windows.h>

// The look a picture button shows.
enum class ButtonState { Normal = 1, Hover = 2, Pressed = 3, Disabled = 4 };

struct ImageSet {
    UINT normal = 0;
    UINT hover = 0;
    UINT pressed = 0;
    UINT disabled = 0;

    // Four resources from `first` on, stored normal, pressed, hover, disabled (the owner-drawn buttons').
    static constexpr ImageSet PressedBeforeHover(UINT first) {
        return {first, first + 2, first + 1, first + 3};
    }
    // Three resources from `first` on, stored normal, hover, pressed; the pressed one also shows disabled.
    static constexpr ImageSet PressedAlsoDisabled(UINT first) {
        return {first, first + 1, first + 2, first + 2};
    }

    constexpr UINT For(ButtonState state) const {
        switch (state) {
            case ButtonState::Hover:
                return hover;
            case ButtonState::Pressed:
                return pressed;
            case ButtonState::Disabled:
                return disabled;
            case ButtonState::Normal:
                break;
        }
        return normal;
    }
    constexpr bool operator==(const ImageSet&) const = default;
};
