#pragma once
// FrameGeometry: the scaled lengths and rectangles of a frame/content window pair, free of any window so that
// every rounding decision can be checked in isolation.
#include <windows.h>

#include "framework/CRect.h"

// Four design lengths around a rectangle (pixels before scaling): left, top, right, bottom.
struct FrameInset {
    double left;
    double top;
    double right;
    double bottom;
};

// How a frame finds its rectangle before it pushes its shadow picture.
enum class FrameRectRule {
    Centred,        // centred on the screen; R = L + trunc(s·W), B = T + trunc(s·H)
    CentredSummed,  // centred on the screen; R = trunc(L + s·W), B = trunc(T + s·H)
    AtPosition,     // at the window's current position; R = trunc(L + s·W), B = trunc(T + s·H)
};

namespace FrameGeometry {

// LOGPIXELSY / 100 when above 100, else 1.0. The divisor is 100 on purpose: 96 and 100 dpi keep design size.
float ScaleFromLogPixels(int logPixelsY);

// The frame rectangle (screen coordinates) for a design size. `screen` is the screen size in pixels,
// `position` the window's current top-left (used by AtPosition only).
CRect FrameRect(FrameRectRule rule, float scale, SIZE design, SIZE screen, POINT position);

// Where the content window is created inside the base rectangle: left trunc(L + s·a), top trunc(T + s·b),
// width trunc((R − L) − s·c), height trunc((B − T) − s·d).
CRect ContentCreationRect(const RECT& base, float scale, const FrameInset& creation);

// Where the frame keeps its content while it leads: the frame's edges moved in by the follow inset.
CRect ContentRectInFrame(const RECT& frame, float scale, const FrameInset& follow);

// Where the frame goes when it follows its content: the content's edges moved out by the follow inset.
CRect FrameRectAroundContent(const RECT& content, float scale, const FrameInset& follow);

// A drag strip along the top of a client rectangle (screen coordinates): `height` pixels high, ending
// `rightCut` pixels before the right edge. Empty when height is not positive.
CRect TopDragStrip(const RECT& clientOnScreen, int height, int rightCut);

}  // namespace FrameGeometry
