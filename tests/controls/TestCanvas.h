#pragma once
// A white 32-bit off-screen canvas (no display needed) whose pixels the drawing tests read back.
#include <windows.h>

#include "framework/GdiObjects.h"

class TestCanvas {
public:
    TestCanvas(int width, int height);
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    COLORREF Pixel(int x, int y) const;
    void Clear();
    bool AllWhite() const;

private:
    int m_width;
    int m_height;
    CMemoryDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};
