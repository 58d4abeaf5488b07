#pragma once
// DibCanvas: a 32-bit top-down off-screen canvas (a DIB section selected into a memory DC) that a test draws
// or copies into and then reads pixel by pixel.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/GdiObjects.h"

namespace test_support {

class DibCanvas {
public:
    // The memory DC is made compatible with `device` (the screen when null). Empty when any part could not be
    // made (a zero size, for instance).
    DibCanvas(int width, int height, HDC device = nullptr);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    explicit operator bool() const { return m_bits != nullptr; }
    HDC Dc() const { return m_memory.Get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels themselves, top-down, 0xAARRGGBB. Read or write them after GdiFlush.
    uint32_t* Bits() const { return m_bits; }

    // Every pixel as stored (0xAARRGGBB), once GDI has finished drawing. None when the canvas is empty.
    std::vector<uint32_t> Pixels() const;
    // Every pixel without its alpha byte (0x00RRGGBB): what a screen shows.
    std::vector<uint32_t> Colours() const;

private:
    int m_width;
    int m_height;
    CMemoryDC m_memory;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

}  // namespace test_support
