#include "framework/GdiObjects.h"

BITMAPINFO TopDown32BitInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the rows run from the top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

CBufferDC::CBufferDC(HDC compatibleWith, int width, int height) : m_width(width), m_height(height) {
    if (!m_dc.Create(compatibleWith)) { return; }
    // Compatible with the target, not with the memory DC, which would give a monochrome bitmap.
    m_bitmap.Reset(::CreateCompatibleBitmap(compatibleWith, width, height));
    if (m_bitmap) { m_oldBitmap = ::SelectObject(m_dc, m_bitmap); }
}

CBufferDC::~CBufferDC() {
    if (m_oldBitmap) { ::SelectObject(m_dc, m_oldBitmap); }
}

void CBufferDC::CopyTo(HDC target, int x, int y) const {
    if (*this) { ::BitBlt(target, x, y, m_width, m_height, m_dc, 0, 0, SRCCOPY); }
}

CGdiplusSession::CGdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok) { m_token = 0; }
}

CGdiplusSession::~CGdiplusSession() {
    if (m_token) { Gdiplus::GdiplusShutdown(m_token); }
}
