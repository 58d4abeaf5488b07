// The GDI+ caption tools: "宋体" 6 pt regular, opaque black, near alignment, neutral language.
#include <gtest/gtest.h>

#include "controls/CCaptionText.h"
#include "tests/controls/TestCanvas.h"

namespace {

int DarkPixels(const TestCanvas& canvas, int width, int height) {
    int dark = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetRValue(canvas.Pixel(x, y)) < 128) { ++dark; }
        }
    }
    return dark;
}

TEST(CaptionText, ToolsAsTheOverlayDrawsItsPercentage) {
    CCaptionText caption;
    // The test prefix maps "宋体" to an installed font, as Chinese Windows has it.
    EXPECT_FALSE(caption.UsesFallbackFamily());
    EXPECT_EQ(Gdiplus::Ok, caption.Font().GetLastStatus());
    EXPECT_FLOAT_EQ(6.0f, caption.Font().GetSize());
    EXPECT_EQ(Gdiplus::UnitPoint, caption.Font().GetUnit());
    Gdiplus::Color colour;
    caption.Brush().GetColor(&colour);
    EXPECT_EQ(Gdiplus::Color(255, 0, 0, 0).GetValue(), colour.GetValue());
    EXPECT_EQ(0, caption.Format().GetFormatFlags());
    EXPECT_EQ(Gdiplus::StringAlignmentNear, caption.Format().GetAlignment());
}

TEST(CaptionText, DrawsItsCharactersAndNothingForAnEmptyText) {
    CCaptionText caption;
    TestCanvas canvas(60, 20);
    {
        // The Graphics has a block of its own so that it is destroyed, and its pending drawing
        // flushed, before the canvas is read.
        Gdiplus::Graphics graphics(canvas.Dc());
        EXPECT_EQ(Gdiplus::Ok, caption.Draw(graphics, L"", 0, Gdiplus::RectF(0, 0, 60, 20)));
    }
    EXPECT_TRUE(canvas.AllWhite());
    {
        Gdiplus::Graphics graphics(canvas.Dc());
        EXPECT_EQ(Gdiplus::Ok, caption.Draw(graphics, L"99%", 3, Gdiplus::RectF(0, 0, 60, 20)));
    }
    // The area holds 60 * 20 = 1200 pixels. A low bound of 5 proves that strokes were drawn
    // without tying the test to exact glyph shapes.
    EXPECT_GT(DarkPixels(canvas, 60, 20), 5);
}

}  // namespace
