// Where the prompt's controls go and which pictures its buttons get, and how wide the overlay's bar fills.
#include <gtest/gtest.h>

#include "dialogs/CExecutePromptChildDlg.h"
#include "dialogs/CPromptChildDlg.h"

namespace {

void ExpectRect(const RECT& expected, const RECT& actual, const char* what) {
    EXPECT_EQ(expected.left, actual.left) << what;
    EXPECT_EQ(expected.top, actual.top) << what;
    EXPECT_EQ(expected.right, actual.right) << what;
    EXPECT_EQ(expected.bottom, actual.bottom) << what;
}

TEST(PromptLayout, ControlsAtTheCreatorsFactor) {
    // What the factor alone decides: the content's size as created, the close button, the button on the right
    // and the message.
    struct Factor {
        float scale;
        RECT client;
        RECT close, cancel, message;
    };
    // Factor 1.0: the content is 326 x 146.
    const Factor k100 = {1.0f, {0, 0, 326, 146}, {300, 8, 312, 20}, {175, 107, 230, 131}, {10, 50, 316, 106}};
    // Factor 1.2 (120 dpi main window), content as created: 391 x 175. The factor is a float widened to
    // double, so 1.2·55/2 is a hair above 33 and the centred button starts at 161, not 162.
    const Factor k120 = {1.2f, {0, 0, 391, 175}, {360, 9, 374, 23}, {209, 128, 275, 156}, {12, 60, 379, 127}};
    // Factor 1.44 (144 dpi): lengths truncated one by one.
    const Factor k144 = {
        1.44f, {0, 0, 469, 210}, {432, 11, 449, 28}, {251, 154, 330, 188}, {14, 72, 455, 153}};
    // What the kind decides: one button centred or two side by side.
    struct Case {
        const Factor& factor;
        int kind;
        bool twoButtons;
        RECT ok;
    } cases[] = {
        {k100, 1, false, {135, 107, 190, 131}}, {k100, 2, true, {96, 107, 151, 131}},
        {k100, 3, false, {135, 107, 190, 131}}, {k100, 4, true, {96, 107, 151, 131}},
        {k120, 3, false, {161, 128, 227, 156}}, {k120, 4, true, {114, 128, 180, 156}},
        {k144, 2, true, {137, 154, 216, 188}},
    };
    for (const Case& c : cases) {
        const Factor& f = c.factor;
        SCOPED_TRACE(testing::Message() << "scale " << f.scale << " kind " << c.kind);
        const CPromptChildDlg::Layout layout = CPromptChildDlg::ComputeLayout(f.client, f.scale, c.kind);
        EXPECT_EQ(c.twoButtons, layout.twoButtons);
        ExpectRect(f.close, layout.close, "close");
        ExpectRect(c.ok, layout.ok, "ok");
        ExpectRect(f.cancel, layout.cancel, "cancel");
        ExpectRect(f.message, layout.message, "message");
    }
}

TEST(PromptLayout, PicturesOfEachKind) {
    struct Case {
        int kind;
        ImageSet ok;
        ImageSet cancel;
    } cases[] = {
        {1, {168, 169, 170, 170}, {162, 163, 164, 164}},  // Yes / No
        {2, {168, 169, 170, 170}, {162, 163, 164, 164}},
        {3, {165, 166, 167, 167}, {156, 157, 158, 158}},  // Confirm / Cancel
        {4, {165, 166, 167, 167}, {156, 157, 158, 158}},
        {0, {168, 169, 170, 170}, {162, 163, 164, 164}},  // any other kind: Yes / No
        {7, {168, 169, 170, 170}, {162, 163, 164, 164}},
    };
    auto same = [](const ImageSet& a, const ImageSet& b) {
        return a.normal == b.normal && a.hover == b.hover && a.pressed == b.pressed &&
               a.disabled == b.disabled;
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(c.ok, CPromptChildDlg::OkImages(c.kind))) << "kind " << c.kind;
        EXPECT_TRUE(same(c.cancel, CPromptChildDlg::CancelImages(c.kind))) << "kind " << c.kind;
    }
    EXPECT_TRUE(same({159, 160, 161, 161}, CPromptChildDlg::kCloseImages));
}

TEST(OverlayBar, FillIsTwoPixelsPerPercentUpToTheWholeBar) {
    struct Case {
        int percent;
        int width;
    } cases[] = {{0, 0}, {1, 2}, {50, 100}, {95, 190}, {96, 191}, {100, 191}, {-3, 0}, {100000, 191}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.width, CExecutePromptChildDlg::FillWidth(c.percent)) << c.percent;
    }
}

}  // namespace
