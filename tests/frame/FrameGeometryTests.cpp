// The scaled geometry of the window pairs: scale factors, frame rectangles, content placement, drag strips.
#include <gtest/gtest.h>

#include "frame/FrameGeometry.h"
#include "framework/Scaling.h"

namespace {

using namespace FrameGeometry;

constexpr SIZE kScreen{1280, 1024};
constexpr FrameInset kMainCreation{5, 4, 10, 11};
constexpr FrameInset kMainFollow{5, 4, 5, 7};

TEST(FrameGeometry, ScaleFactorDividesLogPixelsByHundred) {
    const struct {
        int logPixels;
        float scale;
    } cases[] = {{0, 1.0f},   {72, 1.0f},   {96, 1.0f},   {100, 1.0f}, {101, 1.01f},
                 {120, 1.2f}, {125, 1.25f}, {144, 1.44f}, {150, 1.5f}, {192, 1.92f}};
    for (const auto& c : cases) { EXPECT_EQ(ScaleFromLogPixels(c.logPixels), c.scale) << c.logPixels; }
}

// The main pair at every factor the tests run: frame size and position, where the content is created, where
// the frame's move puts it, and that a drag keeps the frame around the content with the same offsets.
TEST(FrameGeometry, MainPairAtEachScaleFactor) {
    const struct {
        float scale;
        CRect frame;    // centred on a 1280×1024 screen
        CRect created;  // content at creation
        CRect placed;   // content after the frame's move
    } cases[] = {
        {1.0f, {435, 207, 845, 818}, {440, 211, 840, 811}, {440, 211, 840, 811}},
        {1.01f, {433, 204, 847, 821}, {438, 208, 841, 813}, {438, 208, 842, 814}},
        {1.2f, {394, 146, 886, 879}, {400, 150, 879, 869}, {400, 150, 880, 871}},
        {1.25f, {384, 131, 896, 894}, {390, 136, 889, 885}, {390, 136, 890, 886}},
        {1.44f, {345, 73, 935, 952}, {352, 78, 927, 941}, {352, 78, 928, 942}},
        {1.5f, {333, 54, 948, 970}, {340, 60, 940, 959}, {340, 60, 941, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const CRect frame = FrameRect(FrameRectRule::Centred, c.scale, SIZE{410, 611}, kScreen, POINT{});
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(ContentCreationRect(frame, c.scale, kMainCreation), c.created);
        const CRect placed = ContentRectInFrame(frame, c.scale, kMainFollow);
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(FrameRectAroundContent(placed, c.scale, kMainFollow), frame);
        // Dragged anywhere, the frame lands around the content exactly as before.
        CRect dragged = placed;
        OffsetRect(&dragged, -517, 233);
        CRect expected = frame;
        OffsetRect(&expected, -517, 233);
        EXPECT_EQ(FrameRectAroundContent(dragged, c.scale, kMainFollow), expected);
    }
}

// The sizes the other pairs open with (design sizes, creation and follow insets of each pair).
TEST(FrameGeometry, OtherPairsOpenWithTheirSizes) {
    const struct {
        const char* pair;
        FrameRectRule rule;
        float scale;
        SIZE design;
        FrameInset creation;
        FrameInset follow;
        SIZE frame;
        SIZE created;
        SIZE placed;
        POINT placedOffset;
    } cases[] = {
        // clang-format off
        // What the pair is made with, then the frame, the content as created and as placed, and its offset.
        {"agreement", FrameRectRule::Centred, 1.0f, {610, 461}, {5, 4, 10, 11}, {5, 4, 5, 7},
         {610, 461}, {600, 450}, {600, 450}, {5, 4}},
        {"feedback", FrameRectRule::Centred, 1.0f, {410, 479}, {5, 4, 10, 11}, {5, 4, 5, 7},
         {410, 479}, {400, 468}, {400, 468}, {5, 4}},
        {"feedback 1.2", FrameRectRule::Centred, 1.2f, {410, 479}, {5, 4, 10, 11}, {5, 4, 5, 7},
         {492, 574}, {479, 560}, {480, 562}, {6, 4}},
        {"prompt", FrameRectRule::CentredSummed, 1.0f, {336, 156}, {5, 3, 10, 10}, {5, 3, 5, 7},
         {336, 156}, {326, 146}, {326, 146}, {5, 3}},
        {"overlay", FrameRectRule::AtPosition, 1.2f, {232, 132}, {14, 12, 28, 28}, {14, 12, 14, 16},
         {278, 158}, {244, 124}, {246, 125}, {16, 14}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        const CRect frame = FrameRect(c.rule, c.scale, c.design, kScreen, POINT{37, 59});
        EXPECT_EQ(frame.Width(), c.frame.cx);
        EXPECT_EQ(frame.Height(), c.frame.cy);
        const CRect created = ContentCreationRect(frame, c.scale, c.creation);
        EXPECT_EQ(created.Width(), c.created.cx);
        EXPECT_EQ(created.Height(), c.created.cy);
        const CRect placed = ContentRectInFrame(frame, c.scale, c.follow);
        EXPECT_EQ(placed.Width(), c.placed.cx);
        EXPECT_EQ(placed.Height(), c.placed.cy);
        EXPECT_EQ(placed.left - frame.left, c.placedOffset.x);
        EXPECT_EQ(placed.top - frame.top, c.placedOffset.y);
    }
}

TEST(FrameGeometry, FrameRectRules) {
    // The prompt's rule adds before truncating; for a frame on the screen its edges equal the centred rule's.
    EXPECT_EQ(FrameRect(FrameRectRule::Centred, 1.01f, SIZE{336, 156}, kScreen, POINT{}),
              CRect(471, 434, 810, 591));
    EXPECT_EQ(FrameRect(FrameRectRule::CentredSummed, 1.01f, SIZE{336, 156}, kScreen, POINT{}),
              CRect(471, 434, 810, 591));
    EXPECT_EQ(FrameRect(FrameRectRule::AtPosition, 1.2f, SIZE{232, 132}, kScreen, POINT{-10, -5}),
              CRect(-10, -5, 268, 153));
    // Odd screen sizes: the halves are integer divisions.
    EXPECT_EQ(FrameRect(FrameRectRule::Centred, 1.0f, SIZE{410, 611}, SIZE{1365, 767}, POINT{}),
              CRect(477, 78, 887, 689));
}

TEST(FrameGeometry, CreationAtNegativeCoordinatesTruncatesTowardZero) {
    // -20 + 16.8 = -3.2 becomes -3 (not -4); the width is formed separately from the left edge.
    const CRect created = ContentCreationRect(CRect(-20, -30, 258, 128), 1.2f, FrameInset{14, 12, 28, 28});
    EXPECT_EQ(created, CRect(-3, -15, 241, 109));
}

TEST(FrameGeometry, TopDragStrip) {
    const CRect client(100, 200, 500, 800);
    EXPECT_EQ(TopDragStrip(client, 50, 86), CRect(100, 200, 414, 250));               // main panel, agreement
    EXPECT_EQ(TopDragStrip(client, 30, 26), CRect(100, 200, 474, 230));               // prompt
    EXPECT_EQ(TopDragStrip(client, Scaled(1.2f, 30), 0), CRect(100, 200, 500, 236));  // feedback at 1.2
    EXPECT_TRUE(TopDragStrip(client, 0, 0).IsRectEmpty());                            // overlay: no strip
}

}  // namespace
