/*
 * Sets up a memory DC with a 32-bit DIB section selected into it, so that what GDI draws there can
 * be read straight from memory. The constructor stops at the first step that fails and leaves
 * m_bits null, which Pixels, and Colours through it, turn into an empty result.
 */
#include "tests/support/DibCanvas.h"

namespace test_support {

DibCanvas::DibCanvas(int width, int height, HDC device) : m_width(width), m_height(height), m_memory(device) {
    if (!m_memory) { return; }
    BITMAPINFO info = TopDown32BitInfo(width, height);
    void* bits = nullptr;
    m_bitmap.Reset(::CreateDIBSection(m_memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_bitmap || !bits) { return; }
    m_old = ::SelectObject(m_memory, m_bitmap);
    m_bits = static_cast<uint32_t*>(bits);
}

DibCanvas::~DibCanvas() {
    // The bitmap must leave the DC before either is deleted.
    if (m_old) { ::SelectObject(m_memory, m_old); }
}

std::vector<uint32_t> DibCanvas::Pixels() const {
    if (!m_bits) { return {}; }
    ::GdiFlush();
    // Rows of 32-bit pixels have no padding, so the whole picture is one run of width times height
    // values.
    return std::vector<uint32_t>(m_bits, m_bits + static_cast<size_t>(m_width) * m_height);
}

std::vector<uint32_t> DibCanvas::Colours() const {
    std::vector<uint32_t> pixels = Pixels();
    for (uint32_t& pixel : pixels) { pixel &= 0xFFFFFF; }
    return pixels;
}

}  // namespace test_support
