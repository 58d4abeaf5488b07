// The program's own PNG decoding and blitting against GDI+, which decoded and drew every picture before:
// each embedded picture must decode to the very bytes GDI+ premultiplies, and every way a window draws one
// (1:1, scaled, a piece, a frame's layered picture) must leave the same pixels as GDI+'s drawing did.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "controls/CFittedPicture.h"
#include "framework/GdiObjects.h"
#include "controls/DrawHelpers.h"
#include "controls/LayeredPicture.h"
#include "controls/PngPicture.h"
#include "controls/PngResource.h"
#include "framework/CWinApp.h"
#include "res/resource.h"
#include "tests/controls/DrawingTestIds.h"

namespace {

// GDI+'s decode of a resource as premultiplied 0xAARRGGBB rows, the form it draws from.
std::vector<std::uint32_t> GdiplusPixels(UINT id, int& width, int& height, bool& alpha) {
    auto image = LoadPngResource(id);
    if (!image || image->GetLastStatus() != Gdiplus::Ok) { return {}; }
    width = static_cast<int>(image->GetWidth());
    height = static_cast<int>(image->GetHeight());
    alpha = Gdiplus::IsAlphaPixelFormat(image->GetPixelFormat()) != FALSE;
    auto* bitmap = static_cast<Gdiplus::Bitmap*>(image.get());  // a decoded PNG is a bitmap
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, width, height);
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) {
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        std::copy(row, row + width, pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    bitmap->UnlockBits(&data);
    return pixels;
}

// The number of pixels that differ, and the first of them for the message.
struct Difference {
    int count = 0;
    std::string first;
};

Difference Compare(const std::uint32_t* expected, const std::uint32_t* actual, int width, int height,
                   std::uint32_t mask = 0xFFFFFFFF) {
    Difference difference;
    for (int i = 0; i < width * height; ++i) {
        if ((expected[i] & mask) == (actual[i] & mask)) { continue; }
        if (difference.count++ == 0) {
            std::ostringstream text;
            text << "first at (" << i % width << ", " << i / width << "): expected " << std::hex
                 << expected[i] << ", got " << actual[i];
            difference.first = text.str();
        }
    }
    return difference;
}

std::vector<UINT> EmbeddedIds() {
    std::vector<UINT> ids;
    for (UINT id = 131; id <= 189; ++id) { ids.push_back(id); }
    for (UINT id = 201; id <= 211; ++id) { ids.push_back(id); }
    return ids;
}

TEST(PngPicture, EveryEmbeddedPictureDecodesToTheBytesGdiplusDrawsFrom) {
    int checked = 0;
    for (UINT id : EmbeddedIds()) {
        int width = 0, height = 0;
        bool alpha = false;
        const std::vector<std::uint32_t> expected = GdiplusPixels(id, width, height, alpha);
        ASSERT_FALSE(expected.empty()) << id;
        const std::shared_ptr<const CPicture> picture = LoadPngPicture(id);
        ASSERT_NE(nullptr, picture) << id;
        ASSERT_EQ(width, picture->Width()) << id;
        ASSERT_EQ(height, picture->Height()) << id;
        EXPECT_EQ(alpha, picture->HasAlpha()) << id;
        const Difference difference = Compare(expected.data(), picture->Pixels(), width, height);
        EXPECT_EQ(0, difference.count) << "picture " << id << ": " << difference.first;
        ++checked;
    }
    EXPECT_EQ(70, checked);
}

TEST(PngPicture, NothingForWhatIsNotAnEmbeddedPicture) {
    // 190 is a dialog template, 128 an icon, the others nothing at all; the last is a "PNG" that is not one.
    for (UINT id : {190u, 128u, 0u, 130u, 212u, 4999u, static_cast<UINT>(IDB_TEST_NOT_A_PNG)}) {
        EXPECT_EQ(nullptr, LoadPngPicture(id)) << id;
    }
    const unsigned char truncated[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    EXPECT_EQ(nullptr, DecodePng(truncated, sizeof truncated));
    EXPECT_EQ(nullptr, DecodePng(nullptr, 100));
}

TEST(PngPicture, DecodedOnceWhileSomeOwnerHoldsIt) {
    std::weak_ptr<const CPicture> watch;
    {
        const std::shared_ptr<const CPicture> first = LoadPngPicture(IDB_MAIN_BACK);
        const std::shared_ptr<const CPicture> second = LoadPngPicture(IDB_MAIN_BACK);
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(first.get(), second.get()) << "two windows showing one picture share its pixels";
        watch = first;
    }
    EXPECT_TRUE(watch.expired()) << "the last owner's release frees the pixels";
    EXPECT_NE(nullptr, LoadPngPicture(IDB_MAIN_BACK)) << "and a later owner decodes it again";
}

// How the windows draw: the whole picture or a piece of it into a destination, over a canvas of a colour.
struct DrawCase {
    UINT id;
    RECT piece;  // in the picture's pixels; right/bottom 0: to the picture's edge less `trim`
    int trim;    // columns and rows left off at the right and bottom (the prompt's buttons leave one)
    SIZE dest;
    COLORREF canvas;
    const char* what;
};

class DrawnLikeGdiplus : public testing::TestWithParam<DrawCase> {};

// A canvas of the kind the windows paint into: a device-dependent bitmap like the compatible bitmaps of the
// paint buffers (GDI+ treats a 32-bit DIB section differently), filled with a colour.
class DeviceCanvas {
public:
    DeviceCanvas(int width, int height, COLORREF colour)
        : m_width(width),
          m_height(height),
          m_dc(nullptr),
          m_bitmap(::CreateBitmap(width, height, 1, 32, nullptr)) {
        m_old = ::SelectObject(m_dc, m_bitmap);
        const RECT all{0, 0, width, height};
        const CBrush brush(::CreateSolidBrush(colour));
        ::FillRect(m_dc, &all, brush);
    }
    ~DeviceCanvas() { ::SelectObject(m_dc, m_old); }
    HDC Dc() const { return m_dc; }
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> pixels(static_cast<size_t>(m_width) * m_height);
        BITMAPINFO info = TopDown32BitInfo(m_width, m_height);
        ::GdiFlush();
        ::GetDIBits(m_dc, m_bitmap, 0, m_height, pixels.data(), &info, DIB_RGB_COLORS);
        for (std::uint32_t& pixel : pixels) {
            pixel &= 0x00FFFFFF;  // what shows on screen
        }
        return pixels;
    }

private:
    int m_width, m_height;
    CMemoryDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

TEST_P(DrawnLikeGdiplus, SamePixelsAsGdiplusDrawing) {
    const DrawCase& c = GetParam();
    auto image = LoadPngResource(c.id);
    ASSERT_NE(nullptr, image);
    RECT piece = c.piece;
    if (piece.right == 0) { piece.right = static_cast<LONG>(image->GetWidth()) - c.trim; }
    if (piece.bottom == 0) { piece.bottom = static_cast<LONG>(image->GetHeight()) - c.trim; }
    const RECT dest{3, 2, 3 + c.dest.cx, 2 + c.dest.cy};  // not at the origin, as controls rarely are
    const int width = c.dest.cx + 6, height = c.dest.cy + 4;

    DeviceCanvas expected(width, height, c.canvas), over(width, height, c.canvas),
        kept(width, height, RGB(9, 9, 9));
    {
        Gdiplus::Graphics graphics(expected.Dc());
        ASSERT_TRUE(DrawImagePart(graphics, image.get(), dest, piece.left, piece.top,
                                  piece.right - piece.left, piece.bottom - piece.top));
    }
    CFittedPicture fitted(LoadPngPicture(c.id), piece);
    ASSERT_TRUE(fitted.Draw(over.Dc(), dest));
    // Over a plain colour, twice: the second from what the first kept, if it was scaled.
    {
        const RECT all{0, 0, width, height};
        const CBrush brush(::CreateSolidBrush(c.canvas));
        ::FillRect(kept.Dc(), &all, brush);
    }
    ASSERT_TRUE(fitted.DrawOverColour(kept.Dc(), dest, c.canvas));
    EXPECT_EQ(fitted.IsScaledAt(dest), fitted.HasKeptComposition());
    ASSERT_TRUE(fitted.DrawOverColour(kept.Dc(), dest, c.canvas));

    const std::vector<std::uint32_t> want = expected.Pixels();
    const Difference drawn = Compare(want.data(), over.Pixels().data(), width, height);
    EXPECT_EQ(0, drawn.count) << c.what << ", drawn over the canvas: " << drawn.first;
    const Difference composed = Compare(want.data(), kept.Pixels().data(), width, height);
    EXPECT_EQ(0, composed.count) << c.what << ", composed over its colour: " << composed.first;
}

// The sizes the windows show the pictures at, at 96 dpi and at 120 dpi (factor 1.2).
INSTANTIATE_TEST_SUITE_P(
    Windows, DrawnLikeGdiplus,
    testing::Values(
        DrawCase{IDB_MAIN_BACK, {}, 0, {400, 600}, RGB(0, 0, 0), "main background, 1:1"},
        DrawCase{IDB_MAIN_BACK, {}, 0, {480, 721}, RGB(0, 0, 0), "main background at 120 dpi"},
        DrawCase{IDB_FEEDBACK_BACK, {}, 0, {400, 468}, RGB(0, 0, 0), "feedback background (alpha), 1:1"},
        DrawCase{IDB_PROMPT_BACK, {}, 0, {326, 146}, RGB(0, 0, 0), "prompt background, scaled"},
        DrawCase{IDB_OVERLAY_BACK, {}, 0, {246, 125}, RGB(0, 0, 0), "overlay background, scaled"},
        DrawCase{IDB_OVERLAY_BACK, {10, 42, 194, 62}, 0, {206, 20}, RGB(255, 255, 255), "status line piece"},
        DrawCase{IDB_PROGRESS_FILL, {0, 0, 100, 9}, 0, {100, 9}, RGB(0, 0, 0), "bar fill cut at 50 %"},
        DrawCase{IDB_MAIN_LOCAL, {}, 0, {259, 85}, RGB(255, 255, 255), "LOCAL (alpha) over a background"},
        DrawCase{IDB_MAIN_LOCAL + 2, {}, 0, {310, 102}, RGB(255, 255, 255), "LOCAL hover at 120 dpi"},
        DrawCase{IDB_PROMPT_YES, {}, 1, {55, 24}, RGB(255, 255, 255), "prompt button less a row and column"},
        DrawCase{IDB_PROMPT_CLOSE, {}, 1, {14, 14}, RGB(255, 255, 255), "prompt close at 1.2"},
        DrawCase{IDB_CHECKBOX_STRIP, {16, 0, 32, 16}, 0, {16, 16}, RGB(241, 242, 246), "checked cell"},
        DrawCase{
            IDB_CHECKBOX_STRIP, {0, 0, 16, 16}, 0, {19, 19}, RGB(241, 242, 246), "unchecked cell at 1.2"}));

// A frame's layered picture against the GDI+ canvas it was composed on before, for every frame picture at
// its own size and for the frames shown at another size.
TEST(LayeredPicture, SameBytesAsComposedByGdiplus) {
    struct Case {
        UINT id;
        int width, height;
        bool highQuality;
    } cases[] = {{IDB_AGREEMENT_FRAME, 610, 461, false}, {IDB_MAIN_FRAME, 410, 611, false},
                 {IDB_FEEDBACK_FRAME, 410, 479, false},  {IDB_MAIN_FRAME, 492, 733, false},
                 {IDB_PROMPT_FRAME, 336, 156, false},    {IDB_OVERLAY_FRAME, 278, 158, true}};
    for (const Case& c : cases) {
        auto image = LoadPngResource(c.id);
        ASSERT_NE(nullptr, image);
        std::vector<std::uint32_t> expected(static_cast<size_t>(c.width) * c.height);
        {
            Gdiplus::Bitmap canvas(c.width, c.height, c.width * 4, PixelFormat32bppPARGB,
                                   reinterpret_cast<BYTE*>(expected.data()));
            Gdiplus::Graphics graphics(&canvas);
            if (c.highQuality) { graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality); }
            graphics.DrawImage(image.get(), Gdiplus::Rect(0, 0, c.width, c.height));
        }
        const std::shared_ptr<const CPicture> source = LoadPngPicture(c.id);
        ASSERT_NE(nullptr, source);
        const std::unique_ptr<CPicture> composed =
            ComposeLayeredPicture(*source, c.width, c.height, c.highQuality);
        ASSERT_NE(nullptr, composed);
        const Difference difference = Compare(expected.data(), composed->Pixels(), c.width, c.height);
        EXPECT_EQ(0, difference.count)
            << c.id << " at " << c.width << "x" << c.height << ": " << difference.first;
    }
}

// A frame clears its content's place in its picture: exactly the area's pixels become transparent, an area
// reaching past the picture is cut at its edges, and an empty or outside area changes nothing.
TEST(LayeredPicture, ClearAreaMakesExactlyThatAreaTransparent) {
    struct Case {
        RECT area;
        RECT cleared;  // what must be transparent afterwards; everything else keeps its pixel
    } cases[] = {{{2, 1, 5, 3}, {2, 1, 5, 3}}, {{-3, -2, 2, 2}, {0, 0, 2, 2}}, {{6, 4, 20, 9}, {6, 4, 8, 6}},
                 {{3, 3, 3, 5}, {0, 0, 0, 0}}, {{9, 0, 12, 6}, {0, 0, 0, 0}},  {{0, 0, 8, 6}, {0, 0, 8, 6}}};
    for (const Case& c : cases) {
        const std::unique_ptr<CPicture> picture = CPicture::Create(8, 6, /*alpha=*/true);
        ASSERT_NE(nullptr, picture);
        std::fill(picture->Pixels(), picture->Pixels() + 8 * 6, 0x80402010u);
        ClearArea(*picture, c.area);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inside =
                    x >= c.cleared.left && x < c.cleared.right && y >= c.cleared.top && y < c.cleared.bottom;
                EXPECT_EQ(picture->Pixels()[y * 8 + x], inside ? 0u : 0x80402010u)
                    << "area " << c.area.left << "," << c.area.top << "-" << c.area.right << ","
                    << c.area.bottom << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
