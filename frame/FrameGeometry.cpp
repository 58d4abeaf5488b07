#include "frame/FrameGeometry.h"

#include "framework/Scaling.h"

namespace FrameGeometry {

float ScaleFromLogPixels(int logPixelsY) {
    if (logPixelsY <= 100) { return 1.0f; }
    return static_cast<float>(static_cast<double>(logPixelsY) / 100.0);
}

CRect FrameRect(FrameRectRule rule, float scale, SIZE design, SIZE screen, POINT position) {
    const double s = scale;
    LONG left = position.x;
    LONG top = position.y;
    if (rule != FrameRectRule::AtPosition) {
        left = screen.cx / 2 - Scaled(scale, design.cx / 2.0);
        top = screen.cy / 2 - Scaled(scale, design.cy / 2.0);
    }
    if (rule == FrameRectRule::Centred) {
        return CRect(left, top, left + Scaled(scale, design.cx), top + Scaled(scale, design.cy));
    }
    // Adding before truncating differs from the Centred rule only for negative sums: left -200
    // plus a scaled width of 126.25 gives -73 here, -74 there.
    return CRect(left, top, Truncated(left + s * design.cx), Truncated(top + s * design.cy));
}

CRect ContentCreationRect(const RECT& base, float scale, const FrameInset& creation) {
    const double s = scale;
    const LONG left = Truncated(base.left + s * creation.left);
    const LONG top = Truncated(base.top + s * creation.top);
    // Right and bottom reduce the size and are not far-edge margins: width 400, scale 1.25 and
    // right 5 leave 393.75, so 393.
    const LONG width = Truncated((base.right - base.left) - s * creation.right);
    const LONG height = Truncated((base.bottom - base.top) - s * creation.bottom);
    return CRect(left, top, left + width, top + height);
}

CRect ContentRectInFrame(const RECT& frame, float scale, const FrameInset& follow) {
    return CRect(frame.left + Scaled(scale, follow.left), frame.top + Scaled(scale, follow.top),
                 frame.right - Scaled(scale, follow.right), frame.bottom - Scaled(scale, follow.bottom));
}

// Exact inverse of ContentRectInFrame: both move an edge by the same whole-pixel amount, so the
// pair does not drift when the leader changes.
CRect FrameRectAroundContent(const RECT& content, float scale, const FrameInset& follow) {
    return CRect(content.left - Scaled(scale, follow.left), content.top - Scaled(scale, follow.top),
                 content.right + Scaled(scale, follow.right), content.bottom + Scaled(scale, follow.bottom));
}

CRect TopDragStrip(const RECT& clientOnScreen, int height, int rightCut) {
    if (height <= 0) { return CRect(); }
    return CRect(clientOnScreen.left, clientOnScreen.top, clientOnScreen.right - rightCut,
                 clientOnScreen.top + height);
}

}  // namespace FrameGeometry
