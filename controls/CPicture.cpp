#include "controls/CPicture.h"
#include "framework/GdiObjects.h"

std::unique_ptr<CPicture> CPicture::Create(int width, int height, bool alpha) {
    if (width <= 0 || height <= 0) { return nullptr; }
    BITMAPINFO info = TopDown32BitInfo(width, height);
    void* bits = nullptr;
    // A section's pixels start zeroed: fully transparent.
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) { return nullptr; }
    if (!bits) {
        ::DeleteObject(bitmap);
        return nullptr;
    }
    return std::unique_ptr<CPicture>(
        new CPicture(width, height, alpha, bitmap, static_cast<std::uint32_t*>(bits)));
}

// Takes over the bitmap; pixels points into the section's own memory and is valid only while that
// bitmap exists.
CPicture::CPicture(int width, int height, bool alpha, HBITMAP bitmap, std::uint32_t* pixels)
    : m_width(width), m_height(height), m_alpha(alpha), m_bitmap(bitmap), m_pixels(pixels) {}

bool CPicture::Blit(HDC dc, int x, int y, int srcX, int srcY, int width, int height) const {
    if (width <= 0 || height <= 0) { return false; }
    CMemoryDC source(dc);
    if (!source) { return false; }
    CSelectObject selected(source, m_bitmap);
    if (!m_alpha) { return ::BitBlt(dc, x, y, width, height, source, srcX, srcY, SRCCOPY) != FALSE; }
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return ::GdiAlphaBlend(dc, x, y, width, height, source, srcX, srcY, width, height, blend) != FALSE;
}
