#include "controls/LayeredPicture.h"

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>

#include "controls/CGdiplusSource.h"

std::unique_ptr<CPicture> ComposeLayeredPicture(const CPicture& source, int width, int height,
                                                bool highQuality) {
    std::unique_ptr<CPicture> target = CPicture::Create(width, height, /*alpha=*/true);
    if (!target) { return nullptr; }
    if (width == source.Width() && height == source.Height()) {
        // At its own size the picture is composed onto an empty canvas unchanged: its premultiplied pixels
        // are the frame's, without GDI+.
        std::copy(source.Pixels(), source.Pixels() + static_cast<size_t>(width) * height, target->Pixels());
        return target;
    }
    const std::unique_ptr<CGdiplusSource> pixels = CGdiplusSource::From(source);
    if (!pixels) { return nullptr; }
    {
        // GDI+ draws straight into the picture's rows.
        Gdiplus::Bitmap canvas(width, height, width * 4, PixelFormat32bppPARGB,
                               reinterpret_cast<BYTE*>(target->Pixels()));
        Gdiplus::Graphics graphics(&canvas);
        if (highQuality) { graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality); }
        graphics.DrawImage(pixels->Bitmap(), Gdiplus::Rect(0, 0, width, height));
    }
    return target;
}

void ClearArea(CPicture& picture, const RECT& area) {
    const LONG left = std::max<LONG>(area.left, 0);
    const LONG top = std::max<LONG>(area.top, 0);
    const LONG right = std::min<LONG>(area.right, picture.Width());
    const LONG bottom = std::min<LONG>(area.bottom, picture.Height());
    if (left >= right || top >= bottom) { return; }
    for (LONG y = top; y < bottom; ++y) {
        std::uint32_t* row = picture.Pixels() + static_cast<size_t>(y) * picture.Width();
        std::fill(row + left, row + right, 0u);
    }
}
