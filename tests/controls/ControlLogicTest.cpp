// The controls' state machines, picture choice, check box geometry and text format tables, without windows.
#include <gtest/gtest.h>

#include <vector>

#include "controls/CCheckBoxBtn.h"
#include "controls/CDrawStateInfoStatic.h"
#include "controls/CDrawTextStatic.h"
#include "controls/CGDIPngButton.h"
#include "controls/CPngButton.h"

namespace {

using Event = CPngButton::Event;

// One row of the transition table: the state before, the event with its two conditions, then the
// expected state and repaint request.
struct TransitionCase {
    ButtonState from;
    Event event;
    bool enabled;
    bool inside;
    ButtonState to;
    // Not the same as "the state changed": a press inside an already pressed button keeps Pressed
    // and still asks for a repaint.
    bool repaint;
};

class PngButtonTransition : public testing::TestWithParam<TransitionCase> {};

TEST_P(PngButtonTransition, FollowsTheTable) {
    const TransitionCase& c = GetParam();
    // NextState takes all it needs as arguments and is called without a button object, so the
    // whole table runs without creating a window.
    const CPngButton::Transition next = CPngButton::NextState(c.from, c.event, c.enabled, c.inside);
    EXPECT_EQ(next.state, c.to);
    EXPECT_EQ(next.repaint, c.repaint);
}

// Each row becomes a test of its own. The enabled flag outranks the rest: Hover with a press
// inside gives Pressed when enabled, but Disabled when not. A row that ends in the state it began
// with expects no repaint, except for the repeated press.
INSTANTIATE_TEST_SUITE_P(
    Rules, PngButtonTransition,
    testing::Values(
        // Hit tests: hover in, normal out; nothing else moves.
        TransitionCase{ButtonState::Normal, Event::HitTest, true, true, ButtonState::Hover, true},
        TransitionCase{ButtonState::Hover, Event::HitTest, true, false, ButtonState::Normal, true},
        TransitionCase{ButtonState::Hover, Event::HitTest, true, true, ButtonState::Hover, false},
        TransitionCase{ButtonState::Normal, Event::HitTest, true, false, ButtonState::Normal, false},
        TransitionCase{ButtonState::Pressed, Event::HitTest, true, false, ButtonState::Pressed, false},
        TransitionCase{ButtonState::Pressed, Event::HitTest, true, true, ButtonState::Pressed, false},
        TransitionCase{ButtonState::Disabled, Event::HitTest, true, true, ButtonState::Disabled, false},
        TransitionCase{ButtonState::Disabled, Event::HitTest, true, false, ButtonState::Disabled, false},
        // Button down inside presses from any state (a re-enabled button too); outside nothing.
        TransitionCase{ButtonState::Hover, Event::LButtonDown, true, true, ButtonState::Pressed, true},
        TransitionCase{ButtonState::Disabled, Event::LButtonDown, true, true, ButtonState::Pressed, true},
        TransitionCase{ButtonState::Pressed, Event::LButtonDown, true, true, ButtonState::Pressed, true},
        TransitionCase{ButtonState::Normal, Event::LButtonDown, true, false, ButtonState::Normal, false},
        // Button up inside hovers; outside keeps the pressed look.
        TransitionCase{ButtonState::Pressed, Event::LButtonUp, true, true, ButtonState::Hover, true},
        TransitionCase{ButtonState::Pressed, Event::LButtonUp, true, false, ButtonState::Pressed, false},
        // The owner's leave check: outside back to normal from any other state.
        TransitionCase{ButtonState::Pressed, Event::CheckMouseLeave, true, false, ButtonState::Normal, true},
        TransitionCase{ButtonState::Hover, Event::CheckMouseLeave, true, false, ButtonState::Normal, true},
        TransitionCase{ButtonState::Disabled, Event::CheckMouseLeave, true, false, ButtonState::Normal, true},
        TransitionCase{ButtonState::Normal, Event::CheckMouseLeave, true, false, ButtonState::Normal, false},
        TransitionCase{ButtonState::Pressed, Event::CheckMouseLeave, true, true, ButtonState::Pressed, false},
        TransitionCase{ButtonState::Disabled, Event::CheckMouseLeave, true, true, ButtonState::Disabled,
                       false},
        // A disabled window shows the disabled look at every event, wherever the point is.
        TransitionCase{ButtonState::Normal, Event::HitTest, false, true, ButtonState::Disabled, true},
        TransitionCase{ButtonState::Hover, Event::LButtonDown, false, true, ButtonState::Disabled, true},
        TransitionCase{ButtonState::Pressed, Event::LButtonUp, false, false, ButtonState::Disabled, true},
        TransitionCase{ButtonState::Normal, Event::CheckMouseLeave, false, true, ButtonState::Disabled, true},
        TransitionCase{ButtonState::Disabled, Event::HitTest, false, true, ButtonState::Disabled, false},
        TransitionCase{ButtonState::Disabled, Event::CheckMouseLeave, false, false, ButtonState::Disabled,
                       false}));

// One event of a scenario with the state expected right after it. The repaint flag is left to the
// table above.
struct Step {
    Event event;
    bool enabled;
    bool inside;
    ButtonState expected;
};

// Chains NextState calls, feeding each result into the next step. This shows what single rows
// can't: how long a state lasts over a series of events. From Normal, a hit test inside gives
// Hover, and a press then starts from Hover.
ButtonState RunSteps(ButtonState state, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        // The actual result is carried on, not the expected one, so after a mismatch the later
        // steps may fail too; the first step number reported is the one to look at.
        state = CPngButton::NextState(state, steps[i].event, steps[i].enabled, steps[i].inside).state;
        EXPECT_EQ(state, steps[i].expected) << "after step " << i;
    }
    return state;
}

// A release outside doesn't end the pressed look, and neither do hit tests. Only the leave check
// with the point outside does, so an owner that never calls it would leave the button looking
// pressed.
TEST(PngButtonScenario, PressedAndReleasedOutsideStaysPressedUntilTheOwnersLeaveCheck) {
    RunSteps(ButtonState::Normal, {
                                      {Event::HitTest, true, true, ButtonState::Hover},
                                      {Event::LButtonDown, true, true, ButtonState::Pressed},
                                      {Event::HitTest, true, false, ButtonState::Pressed},  // dragged out
                                      {Event::LButtonUp, true, false, ButtonState::Pressed},
                                      {Event::HitTest, true, false, ButtonState::Pressed},
                                      {Event::CheckMouseLeave, true, true, ButtonState::Pressed},
                                      {Event::CheckMouseLeave, true, false, ButtonState::Normal},
                                  });
}

// Enabling sends no event of its own, so the Disabled state outlives it. The three runs show the
// ways out: a button up inside, a button down inside, and a leave check with the point outside.
TEST(PngButtonScenario, DisabledThenEnabledStaysDisabledUntilPressedOrLeftOutside) {
    // Enabled again, the pointer passing over it changes nothing; a press brings it back.
    RunSteps(ButtonState::Hover, {
                                     {Event::HitTest, false, true, ButtonState::Disabled},
                                     {Event::HitTest, true, true, ButtonState::Disabled},
                                     {Event::HitTest, true, false, ButtonState::Disabled},
                                     {Event::LButtonUp, true, true, ButtonState::Hover},
                                 });
    // The leave check sets Disabled even with the point outside, because a disabled window is
    // decided before the position counts.
    RunSteps(ButtonState::Normal, {
                                      {Event::CheckMouseLeave, false, false, ButtonState::Disabled},
                                      {Event::HitTest, true, true, ButtonState::Disabled},
                                      {Event::LButtonDown, true, true, ButtonState::Pressed},
                                  });
    // Or the owner's leave check with the pointer outside.
    RunSteps(ButtonState::Normal, {
                                      {Event::CheckMouseLeave, false, false, ButtonState::Disabled},
                                      {Event::CheckMouseLeave, true, true, ButtonState::Disabled},
                                      {Event::CheckMouseLeave, true, false, ButtonState::Normal},
                                      {Event::HitTest, true, true, ButtonState::Hover},
                                  });
}

using Picture = CGDIPngButton::Picture;

// One row for PlanDraw: the five flags in the order of its parameters, then the plan expected from
// them.
struct PlanCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique and made of letters, digits and underscores.
    const char* name;
    bool released, firstDraw, disabledLook, selected, hover;
    bool restore;
    // In drawing order, which the test compares index by index: Normal comes first and Hover or
    // Pressed goes over it, while Disabled stands alone.
    std::vector<Picture> pictures;
    // Expected only when the first draw shows the plain normal look. A first draw that is hovered
    // or pressed must leave it false, or the snapshot would be tied to the wrong look.
    bool arm;
};

class GdiPngButtonPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(GdiPngButtonPlan, ChoosesThePictures) {
    const PlanCase& c = GetParam();
    const CGDIPngButton::DrawPlan plan =
        CGDIPngButton::PlanDraw(c.released, c.firstDraw, c.disabledLook, c.selected, c.hover);
    EXPECT_EQ(plan.restoreSnapshot, c.restore);
    ASSERT_EQ(plan.count, static_cast<int>(c.pictures.size()));
    for (int i = 0; i < plan.count; ++i) { EXPECT_EQ(plan.pictures[i], c.pictures[static_cast<size_t>(i)]); }
    EXPECT_EQ(plan.armSnapshot, c.arm);
}

// The rows fix a ranking: released beats the disabled look, which beats pressed, which beats
// hover. The snapshot is restored on every draw here that is neither the first nor after release,
// whatever the look, so an earlier see-through picture doesn't shine through the new one.
INSTANTIATE_TEST_SUITE_P(
    Looks, GdiPngButtonPlan,
    testing::Values(
        PlanCase{"FirstNormalDrawArmsTheSnapshot",
                 false,
                 true,
                 false,
                 false,
                 false,
                 false,
                 {Picture::Normal},
                 true},
        PlanCase{
            "LaterNormalDrawRestores", false, false, false, false, false, true, {Picture::Normal}, false},
        PlanCase{"Hover", false, false, false, false, true, true, {Picture::Normal, Picture::Hover}, false},
        PlanCase{"PressedWinsOverHover",
                 false,
                 false,
                 false,
                 true,
                 true,
                 true,
                 {Picture::Normal, Picture::Pressed},
                 false},
        PlanCase{"DisabledLookWinsOverPressedAndHover",
                 false,
                 false,
                 true,
                 true,
                 true,
                 true,
                 {Picture::Disabled},
                 false},
        PlanCase{"DisabledLookAlone", false, false, true, false, false, true, {Picture::Disabled}, false},
        PlanCase{"FirstDrawHoveredLeavesTheSnapshotUnarmed",
                 false,
                 true,
                 false,
                 false,
                 true,
                 false,
                 {Picture::Normal, Picture::Hover},
                 false},
        PlanCase{"FirstDrawPressedLeavesTheSnapshotUnarmed",
                 false,
                 true,
                 false,
                 true,
                 false,
                 false,
                 {Picture::Normal, Picture::Pressed},
                 false},
        PlanCase{"ReleasedDrawsNothing", true, false, false, false, false, false, {}, false},
        PlanCase{"ReleasedDrawsNothingEvenFirstOrDisabled", true, true, true, true, true, false, {}, false}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// A client rectangle and scale with the expected box. For the text only the left edge is listed,
// because its other three edges must equal the client's.
struct LayoutCase {
    float scale;
    RECT client;
    RECT box;
    LONG textLeft;
};

class CheckBoxLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(CheckBoxLayout, PlacesBoxAndText) {
    const LayoutCase& c = GetParam();
    const CCheckBoxBtn::Layout layout = CCheckBoxBtn::LayoutFor(c.client, c.scale);
    // The edges are streamed by hand, since a failing EXPECT_TRUE would only report that the
    // comparison was false.
    EXPECT_TRUE(layout.box == c.box) << layout.box.left << "," << layout.box.top << "," << layout.box.right
                                     << "," << layout.box.bottom;
    EXPECT_EQ(layout.text.left, c.textLeft);
    EXPECT_EQ(layout.text.top, c.client.top);
    EXPECT_EQ(layout.text.right, c.client.right);
    EXPECT_EQ(layout.text.bottom, c.client.bottom);
}

// The rows agree with taking half the client height, less half the box. At scale 1.5 and height 30
// that is 15 - 12 = 3, and 3 + 24 = 27 for the bottom. At 1.2 it is 12 - 9 = 3, where halving the
// leftover (24 - 19) / 2 would give 2. At height 21 it is 10 - 8 = 2.
INSTANTIATE_TEST_SUITE_P(Scales, CheckBoxLayout,
                         testing::Values(
                             // 24x24 box from top 3; text 24 + 2 from the left.
                             LayoutCase{1.5f, {0, 0, 120, 30}, {0, 3, 24, 27}, 26},
                             LayoutCase{1.0f, {0, 0, 60, 20}, {0, 2, 16, 18}, 18},
                             // 16 * 1.2 = 19.2 and 8 * 1.2 = 9.6 are truncated, each by itself.
                             LayoutCase{1.2f, {0, 0, 80, 24}, {0, 3, 19, 22}, 21},
                             LayoutCase{1.25f, {0, 0, 80, 25}, {0, 2, 20, 22}, 22},
                             // An odd height halves downwards.
                             LayoutCase{1.0f, {0, 0, 60, 21}, {0, 2, 16, 18}, 18}));

// The value is the left edge of a 16 pixel wide cell in the box picture. The indeterminate state
// shares the unchecked cell at 0, so a plain "state times 16" would be wrong for it.
TEST(CheckBoxCell, CheckedCellOnlyForState1) {
    EXPECT_EQ(CCheckBoxBtn::CellLeft(BST_UNCHECKED), 0);
    EXPECT_EQ(CCheckBoxBtn::CellLeft(BST_CHECKED), 16);
    EXPECT_EQ(CCheckBoxBtn::CellLeft(BST_INDETERMINATE), 0);
}

TEST(DrawTextStaticFormat, AlignmentCodes) {
    const struct {
        int code;
        UINT flags;
    } drawn[] = {{0, 0x14}, {1, 0x24}, {2, 0x25}, {3, 0x16}, {4, 0x24}};
    for (const auto& c : drawn) {
        const std::optional<UINT> format = CDrawTextStatic::FormatForAlign(c.code);
        ASSERT_TRUE(format.has_value()) << c.code;
        EXPECT_EQ(*format, c.flags) << c.code;
    }
    for (int code : {5, 6, 100, -1}) {
        EXPECT_FALSE(CDrawTextStatic::FormatForAlign(code).has_value()) << code;
    }
}

TEST(DrawStateInfoStaticFormat, LayoutModes) {
    const struct {
        int mode;
        UINT flags;
    } cases[] = {{1, 0x24}, {2, 0x25}, {3, 0x26}, {4, 0x14}, {5, 0x15},
                 {6, 0x16}, {0, 0x24}, {7, 0x24}, {-3, 0x24}};
    for (const auto& c : cases) { EXPECT_EQ(CDrawStateInfoStatic::FormatForMode(c.mode), c.flags) << c.mode; }
}

}  // namespace
