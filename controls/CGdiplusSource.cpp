#include "controls/CGdiplusSource.h"

#include <cstring>

#include "controls/GdiplusOnDemand.h"
#include "controls/PngPicture.h"

std::unique_ptr<CGdiplusSource> CGdiplusSource::From(const CPicture& picture) {
    if (!picture.PngBytes() || !EnsureGdiplus()) { return nullptr; }
    std::optional<StraightPixels> straight = DecodePngStraight(picture.PngBytes(), picture.PngSize());
    if (!straight) { return nullptr; }
    std::unique_ptr<CGdiplusSource> source(new CGdiplusSource());
    const int width = straight->width, height = straight->height;
    if (straight->alpha) {
        source->m_rows = std::move(straight->argb);
        source->m_bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppARGB,
                                                             reinterpret_cast<BYTE*>(source->m_rows.data()));
    } else {
        // Rows of three bytes a pixel (blue, green, red), each row padded to four bytes.
        const int stride = (width * 3 + 3) / 4 * 4;
        source->m_rows.assign(static_cast<size_t>(stride / 4) * height, 0);
        auto* bytes = reinterpret_cast<BYTE*>(source->m_rows.data());
        for (int y = 0; y < height; ++y) {
            BYTE* row = bytes + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t argb = straight->argb[static_cast<size_t>(y) * width + x];
                row[3 * x] = static_cast<BYTE>(argb);
                row[3 * x + 1] = static_cast<BYTE>(argb >> 8);
                row[3 * x + 2] = static_cast<BYTE>(argb >> 16);
            }
        }
        source->m_bitmap =
            std::make_unique<Gdiplus::Bitmap>(width, height, stride, PixelFormat24bppRGB, bytes);
    }
    if (source->m_bitmap->GetLastStatus() != Gdiplus::Ok) { return nullptr; }
    return source;
}
