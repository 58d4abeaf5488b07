// Where the main panel puts its controls: both branches of the layout (design width and wider, scaled), the
// buttons of the top right edge at any factor, the title and feedback row at the bottom, and when MORETOOLS
// is offered.
#include <gtest/gtest.h>

#include "mainwindow/CCorvaneSfcRepairDlgOP.h"

// Rectangles in failure messages as their four edges.
static void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using Layout = CCorvaneSfcRepairDlgOP::Layout;

struct LayoutCase {
    const char* what;
    CRect client;
    float scale;
    int titleWidth;
    int feedbackWidth;
    Layout expected;
};

TEST(MainPanelLayout, PlacesEveryControl) {
    const LayoutCase cases[] = {
        // 96 dpi: the design size itself takes the unscaled branch.
        {"width 400 at factor 1",
         CRect(0, 0, 400, 600),
         1.0f,
         120,
         48,
         {CRect(368, 0, 394, 34), CRect(340, 0, 366, 34), CRect(71, 220, 330, 305), CRect(50, 540, 108, 558),
          CRect(10, 575, 150, 595), CRect(334, 575, 394, 595)}},
        // One pixel wider is a scaled panel: the halves are no longer integer halves of the client width.
        {"width 401 at factor 1",
         CRect(0, 0, 401, 600),
         1.0f,
         120,
         48,
         {CRect(369, 0, 395, 34), CRect(341, 0, 367, 34), CRect(70, 220, 329, 305), CRect(50, 540, 108, 558),
          CRect(10, 575, 150, 595), CRect(335, 575, 395, 595)}},
        // 120 dpi: the panel as the frame creates it (479 x 719); the factor is the float nearest to 1.2, so
        // B - 25 s falls just below 689.
        {"120 dpi",
         CRect(0, 0, 479, 719),
         1.2f,
         150,
         60,
         {CRect(441, 0, 472, 40), CRect(407, 0, 438, 40), CRect(84, 264, 394, 366), CRect(60, 648, 129, 669),
          CRect(10, 688, 182, 712), CRect(401, 688, 473, 712)}},
        // CLOSE and MIN keep their distance from the right edge in proportion to the factor.
        {"factor 1.5, right edge 600",
         CRect(0, 0, 600, 900),
         1.5f,
         120,
         48,
         {CRect(553, 0, 592, 51), CRect(510, 0, 549, 51), CRect(105, 330, 493, 457), CRect(75, 810, 162, 837),
          CRect(10, 862, 156, 892), CRect(532, 862, 594, 892)}},
        // The unscaled branch centres on the client area wherever it lies.
        {"offset client of design size",
         CRect(7, 9, 407, 609),
         1.0f,
         0,
         0,
         {CRect(375, 9, 401, 43), CRect(347, 9, 373, 43), CRect(78, 229, 337, 314), CRect(57, 549, 115, 567),
          CRect(17, 584, 37, 604), CRect(389, 584, 401, 604)}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Layout got =
            CCorvaneSfcRepairDlgOP::ComputeLayout(c.client, c.scale, c.titleWidth, c.feedbackWidth);
        EXPECT_EQ(c.expected.close, got.close) << "CLOSE";
        EXPECT_EQ(c.expected.min, got.min) << "MIN";
        EXPECT_EQ(c.expected.local, got.local) << "LOCAL";
        EXPECT_EQ(c.expected.moreTools, got.moreTools) << "MORETOOLS";
        EXPECT_EQ(c.expected.title, got.title) << "title";
        EXPECT_EQ(c.expected.feedback, got.feedback) << "feedback link";
    }
}

TEST(MainPanelLayout, MoreToolsOnlyWithoutServiceClient) {
    const struct {
        int deviceType;
        bool shown;
    } cases[] = {{-5, true}, {0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, CCorvaneSfcRepairDlgOP::ShowsMoreTools(c.deviceType))
            << "device type " << c.deviceType;
    }
}

}  // namespace
