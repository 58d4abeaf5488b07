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
    // clang-format off
    // The client area, the factor and the widths of the title and the link text; then where CLOSE and MIN go,
    // and on the next line LOCAL, MORETOOLS, the title and the feedback link.
    const LayoutCase cases[] = {
        // 96 dpi: the design size itself takes the unscaled branch.
        {"width 400 at factor 1", {0, 0, 400, 600}, 1.0f, 120, 48, {{368, 0, 394, 34}, {340, 0, 366, 34},
         {71, 220, 330, 305}, {50, 540, 108, 558}, {10, 575, 150, 595}, {334, 575, 394, 595}}},
        // One pixel wider is a scaled panel: the halves are no longer integer halves of the client width.
        {"width 401 at factor 1", {0, 0, 401, 600}, 1.0f, 120, 48, {{369, 0, 395, 34}, {341, 0, 367, 34},
         {70, 220, 329, 305}, {50, 540, 108, 558}, {10, 575, 150, 595}, {335, 575, 395, 595}}},
        // 120 dpi: the panel as the frame creates it (479 x 719); the factor is the float nearest to 1.2, so
        // B - 25 s falls just below 689.
        {"120 dpi", {0, 0, 479, 719}, 1.2f, 150, 60, {{441, 0, 472, 40}, {407, 0, 438, 40},
         {84, 264, 394, 366}, {60, 648, 129, 669}, {10, 688, 182, 712}, {401, 688, 473, 712}}},
        // CLOSE and MIN keep their distance from the right edge in proportion to the factor.
        {"factor 1.5, right edge 600", {0, 0, 600, 900}, 1.5f, 120, 48, {{553, 0, 592, 51}, {510, 0, 549, 51},
         {105, 330, 493, 457}, {75, 810, 162, 837}, {10, 862, 156, 892}, {532, 862, 594, 892}}},
        // The unscaled branch centres on the client area wherever it lies.
        {"offset client of design size", {7, 9, 407, 609}, 1.0f, 0, 0, {{375, 9, 401, 43}, {347, 9, 373, 43},
         {78, 229, 337, 314}, {57, 549, 115, 567}, {17, 584, 37, 604}, {389, 584, 401, 604}}},
    };
    // clang-format on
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
