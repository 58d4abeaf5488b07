#include "tests/controls/TestCanvas.h"
#include "framework/GdiObjects.h"

TestCanvas::TestCanvas(int width, int height) : m_width(width), m_height(height) {
    m_dc.Create(nullptr);
    BITMAPINFO info = TopDown32BitInfo(width, height);
    void* bits = nullptr;
    m_bitmap.Reset(::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    m_bits = static_cast<DWORD*>(bits);
    m_old = ::SelectObject(m_dc, m_bitmap);
    Clear();
}

TestCanvas::~TestCanvas() {
    if (m_old) ::SelectObject(m_dc, m_old);
}

void TestCanvas::Clear() {
    ::GdiFlush();
    for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = 0x00FFFFFF;
}

COLORREF TestCanvas::Pixel(int x, int y) const {
    ::GdiFlush();
    const DWORD bgr = m_bits[y * m_width + x];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

bool TestCanvas::AllWhite() const {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (Pixel(x, y) != RGB(255, 255, 255)) return false;
        }
    }
    return true;
}
