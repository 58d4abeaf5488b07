#pragma once
// CPicture: a picture held as a premultiplied 32-bit top-down DIB section, ready to be blitted. Pictures
// decoded from the program's PNG resources and pictures scaled once to the size they are shown at are both
// kept this way, so that a paint only copies pixels.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/GdiObjects.h"

class CPicture {
public:
    // A transparent (all-zero) picture of the size, or nothing when the system refuses the section.
    // `alpha`: whether the pixels carry transparency that drawing must respect.
    static std::unique_ptr<CPicture> Create(int width, int height, bool alpha);

    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasAlpha() const { return m_alpha; }
    // Rows top down, each pixel 0xAARRGGBB with the colour premultiplied by its alpha.
    const std::uint32_t* Pixels() const { return m_pixels; }
    std::uint32_t* Pixels() { return m_pixels; }
    HBITMAP Bitmap() const { return m_bitmap; }

    // The PNG file the picture was decoded from (the program's resource, alive as long as the program), for
    // what needs the picture's straight pixels again; empty for a picture made otherwise.
    void SetPngOrigin(const void* bytes, std::size_t size) {
        m_png = bytes;
        m_pngSize = size;
    }
    const void* PngBytes() const { return m_png; }
    std::size_t PngSize() const { return m_pngSize; }

    // Copies the piece (srcX, srcY, width, height) 1:1 to (x, y) of dc: AlphaBlend over what is there for a
    // picture with alpha, a plain copy for an opaque one. False when the system refuses.
    bool Blit(HDC dc, int x, int y, int srcX, int srcY, int width, int height) const;
    bool Blit(HDC dc, int x, int y) const { return Blit(dc, x, y, 0, 0, m_width, m_height); }

private:
    CPicture(int width, int height, bool alpha, HBITMAP bitmap, std::uint32_t* pixels);

    int m_width;
    int m_height;
    bool m_alpha;
    CBitmap m_bitmap;
    std::uint32_t* m_pixels;
    const void* m_png = nullptr;
    std::size_t m_pngSize = 0;
};
