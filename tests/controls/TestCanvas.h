#pragma once
// A white 32-bit off-screen canvas (no display needed) whose pixels the drawing tests read back.
#include <windows.h>

#include "tests/support/DibCanvas.h"

class TestCanvas {
public:
    TestCanvas(int width, int height);
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    HDC Dc() const { return m_canvas.Dc(); }
    COLORREF Pixel(int x, int y) const;
    void Clear();
    bool AllWhite() const;

private:
    test_support::DibCanvas m_canvas;
};
