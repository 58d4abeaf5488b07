// Loading embedded PNG pictures and drawing them, whole or in pieces, into off-screen canvases.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "controls/DrawHelpers.h"
#include "controls/PngResource.h"
#include "framework/CWinApp.h"
#include "res/resource.h"
#include "tests/controls/DrawingTestIds.h"
#include "tests/controls/TestCanvas.h"

namespace {

// Pictures are fetched by resource identifier, drawn through the helpers onto a canvas that starts
// white, and judged by single pixels read back. The 4x4 test picture has a red, green, blue and
// transparent quarter, so the colour at a point tells which piece of the source landed there, and
// white tells that nothing did. A CSV resource then drives the check of the program's own
// pictures, one row per identifier. The final test turns to the off-screen buffer helper, whose
// state lives in the DC and bitmap its caller passes in.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(LoadPngResource, IdsThatAreNotEmbeddedPicturesYieldNothing) {
    // 190 is a dialog template, 128 an icon, the others nothing at all.
    for (UINT id : {190u, 128u, 0u, 130u, 212u, 4999u}) { EXPECT_EQ(nullptr, LoadPngResource(id)) << id; }
}

TEST(LoadPngResource, DecodesAnEmbeddedPictureWithItsAlpha) {
    auto image = LoadPngResource(IDB_TEST_QUADRANTS);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(Gdiplus::Ok, image->GetLastStatus());
    EXPECT_EQ(4u, image->GetWidth());
    EXPECT_EQ(4u, image->GetHeight());
    EXPECT_TRUE(Gdiplus::IsAlphaPixelFormat(image->GetPixelFormat()));

    TestCanvas canvas(40, 40);
    // Scaling 4 pixels to 40 makes each quarter 20x20, so 10 and 30 are the middles of the
    // quarters, clear of the edges where interpolation blends neighbouring colours.
    ASSERT_TRUE(DrawImageStretched(canvas.Dc(), RECT{0, 0, 40, 40}, image.get()));
    EXPECT_EQ(kRed, canvas.Pixel(10, 10));
    EXPECT_EQ(kGreen, canvas.Pixel(30, 10));
    EXPECT_EQ(kBlue, canvas.Pixel(10, 30));
    EXPECT_EQ(kWhite, canvas.Pixel(30, 30)) << "the transparent quarter lets the canvas show";
}

TEST(LoadPngResource, TwoOwnersGetIndependentImages) {
    auto first = LoadPngResource(IDB_TEST_QUADRANTS);
    auto second = LoadPngResource(IDB_TEST_QUADRANTS);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first.get(), second.get());
    // Drawing after the first image is gone shows that the second needs none of its data.
    // LoadPngPicture behaves differently: there, owners share one picture.
    first.reset();
    TestCanvas canvas(40, 40);
    ASSERT_TRUE(DrawImageStretched(canvas.Dc(), RECT{0, 0, 40, 40}, second.get()));
    EXPECT_EQ(kRed, canvas.Pixel(10, 10));
    EXPECT_EQ(kGreen, canvas.Pixel(30, 10));
}

TEST(LoadPngResource, AResourceThatDoesNotDecodeStillGivesAnImageThatDrawsNothing) {
    auto image = LoadPngResource(IDB_TEST_NOT_A_PNG);
    // A non-null pointer only means that the resource was found. Whether it decoded is told by
    // GetLastStatus, so a caller that needs pixels has to check both.
    ASSERT_NE(nullptr, image);
    EXPECT_NE(Gdiplus::Ok, image->GetLastStatus());
    TestCanvas canvas(20, 20);
    DrawImageStretched(canvas.Dc(), RECT{0, 0, 20, 20}, image.get());
    EXPECT_TRUE(canvas.AllWhite());
}

TEST(DrawImageStretched, NothingWithoutAnImageOrIntoAnEmptyRectangle) {
    TestCanvas canvas(20, 20);
    EXPECT_FALSE(DrawImageStretched(canvas.Dc(), RECT{0, 0, 20, 20}, nullptr));
    EXPECT_TRUE(canvas.AllWhite());

    auto image = LoadPngResource(IDB_TEST_QUADRANTS);
    ASSERT_NE(nullptr, image);
    DrawImageStretched(canvas.Dc(), RECT{0, 0, 0, 0}, image.get());  // before layout: no client area yet
    EXPECT_TRUE(canvas.AllWhite());
}

TEST(DrawImagePart, DrawsOnlyThePieceScaledIntoTheDestination) {
    auto image = LoadPngResource(IDB_TEST_QUADRANTS);
    ASSERT_NE(nullptr, image);
    struct Case {
        int srcX, srcY;
        COLORREF colour;
    } cases[] = {{0, 0, kRed}, {2, 0, kGreen}, {0, 2, kBlue}};
    for (const Case& c : cases) {
        // A fresh canvas for each case keeps the previous colour from passing for the new one. It
        // is declared before the Graphics so that its DC outlives the object drawing on it.
        TestCanvas canvas(40, 40);
        Gdiplus::Graphics graphics(canvas.Dc());
        // With source offset (2, 0) and size 2x2, only the green quarter is taken and stretched
        // tenfold over 10 to 30, so (20, 20) is its middle.
        ASSERT_TRUE(DrawImagePart(graphics, image.get(), RECT{10, 10, 30, 30}, c.srcX, c.srcY, 2, 2));
        // GDI+ may still hold back drawing while the Graphics lives, so it is flushed before the
        // pixels are read.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        EXPECT_EQ(c.colour, canvas.Pixel(20, 20));
        EXPECT_EQ(kWhite, canvas.Pixel(5, 5)) << "outside the destination";
        EXPECT_EQ(kWhite, canvas.Pixel(35, 35));
    }
    TestCanvas canvas(8, 8);
    Gdiplus::Graphics graphics(canvas.Dc());
    EXPECT_FALSE(DrawImagePart(graphics, nullptr, RECT{0, 0, 8, 8}, 0, 0, 2, 2));
}

TEST(DrawBackgroundImage, WholePictureOverTheRectangle) {
    auto image = LoadPngResource(IDB_TEST_QUADRANTS);
    TestCanvas canvas(40, 40);
    ASSERT_TRUE(DrawBackgroundImage(canvas.Dc(), RECT{0, 0, 40, 40}, image.get()));
    EXPECT_EQ(kRed, canvas.Pixel(10, 10));
    EXPECT_EQ(kBlue, canvas.Pixel(10, 30));
    EXPECT_FALSE(DrawBackgroundImage(canvas.Dc(), RECT{0, 0, 40, 40}, nullptr));
}

TEST(EmbeddedPictures, EveryPictureLoadsWithItsSizeAndAlpha) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(IDR_TEST_IMAGES_CSV), MAKEINTRESOURCEW(10));
    ASSERT_NE(nullptr, info);
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, info)));
    std::istringstream csv(std::string(bytes, ::SizeofResource(module, info)));

    std::string line;
    std::getline(csv, line);  // header: id,width,height,alpha
    int rows = 0;
    while (std::getline(csv, line)) {
        if (line.empty() || line == "\r") { continue; }
        unsigned id = 0, width = 0, height = 0, alpha = 0;
        ASSERT_EQ(4, std::sscanf(line.c_str(), "%u,%u,%u,%u", &id, &width, &height, &alpha)) << line;
        ++rows;
        auto image = LoadPngResource(id);
        ASSERT_NE(nullptr, image) << id;
        EXPECT_EQ(Gdiplus::Ok, image->GetLastStatus()) << id;
        EXPECT_EQ(width, image->GetWidth()) << id;
        EXPECT_EQ(height, image->GetHeight()) << id;
        EXPECT_EQ(alpha != 0, Gdiplus::IsAlphaPixelFormat(image->GetPixelFormat())) << id;
        EXPECT_TRUE((id >= IDB_AGREEMENT_FRAME && id <= 189) || (id >= IDB_PROGRESS_TRACK && id <= 211))
            << id;
    }
    EXPECT_EQ(59 + 11, rows) << "131–189 and 201–211";
}

}  // namespace

namespace {

TEST(PersistentBuffer, CreatedAtTheFirstPaintAndKeptWhateverTheSizeLater) {
    TestCanvas paint(16, 16);
    CMemoryDC memoryDc;
    CBitmap bitmap;
    ASSERT_TRUE(EnsurePersistentBuffer(memoryDc, bitmap, paint.Dc(), 10, 6));
    HDC firstDc = memoryDc.Get();
    HBITMAP firstBitmap = bitmap.Get();
    // The larger request succeeds but changes nothing: the size given at the first call stays for
    // as long as the caller keeps this DC and bitmap.
    ASSERT_TRUE(EnsurePersistentBuffer(memoryDc, bitmap, paint.Dc(), 40, 40));
    EXPECT_EQ(firstDc, memoryDc.Get());
    EXPECT_EQ(firstBitmap, bitmap.Get());
    BITMAP info{};
    ::GetObjectW(bitmap.Get(), sizeof(info), &info);
    EXPECT_EQ(10, info.bmWidth);
    EXPECT_EQ(6, info.bmHeight);
    // A new memory DC starts with a monochrome bitmap selected, so a buffer made compatible with
    // that DC would have 1 bit per pixel.
    EXPECT_EQ(32, info.bmBitsPixel) << "compatible with the paint DC, not a monochrome memory bitmap";
}

}  // namespace
