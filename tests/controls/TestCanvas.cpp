#include "tests/controls/TestCanvas.h"

TestCanvas::TestCanvas(int width, int height) : m_canvas(width, height) { Clear(); }

void TestCanvas::Clear() {
    ::GdiFlush();
    uint32_t* bits = m_canvas.Bits();
    for (int i = 0; i < m_canvas.Width() * m_canvas.Height(); ++i) { bits[i] = 0x00FFFFFF; }
}

COLORREF TestCanvas::Pixel(int x, int y) const {
    ::GdiFlush();
    const uint32_t bgr = m_canvas.Bits()[y * m_canvas.Width() + x];
    // The bitmap keeps red in the high byte, COLORREF in the low one: 0x00FF0000 comes back as
    // RGB(255, 0, 0).
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

bool TestCanvas::AllWhite() const {
    for (int y = 0; y < m_canvas.Height(); ++y) {
        for (int x = 0; x < m_canvas.Width(); ++x) {
            if (Pixel(x, y) != RGB(255, 255, 255)) { return false; }
        }
    }
    return true;
}
