#pragma once
// CGdiplusSource: a picture's PNG as a GDI+ bitmap in the form GDI+'s own decoder gives it (32-bit ARGB
// for a file with alpha, 24-bit RGB for one without), made from our own decode of the file. What GDI+
// scales from it is what it scaled from its own decode, and no image codec is loaded for it.
#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/CPicture.h"

class CGdiplusSource {
public:
    // Nothing when the picture has no PNG origin, the PNG does not decode or GDI+ cannot start.
    static std::unique_ptr<CGdiplusSource> From(const CPicture& picture);

    CGdiplusSource(const CGdiplusSource&) = delete;
    CGdiplusSource& operator=(const CGdiplusSource&) = delete;

    Gdiplus::Bitmap* Bitmap() const { return m_bitmap.get(); }

private:
    CGdiplusSource() = default;

    std::vector<std::uint32_t> m_rows;  // the bitmap's pixels; GDI+ reads them in place
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
};
