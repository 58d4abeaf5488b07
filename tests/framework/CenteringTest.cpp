// Placement of a modal dialog right after its initialisation.
#include <gtest/gtest.h>

#include "tests/framework/TestApp.h"
#include "tests/framework/TestDialogs.h"

namespace {

// Checks where a modal dialog stands once its message loop runs, for different owners and for
// dialogs that move or resize themselves during initialisation. RunModal builds the owner, shows
// the dialog over it and returns both window rectangles. The tests then compare the centres or
// edges of those rectangles with the owner or with the primary monitor's work area.
RECT WorkAreaOfPrimaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

enum class Owner { Visible, Hidden, Minimised, NearBottomRight, None };
enum class Init { StayPut, MoveItself, ResizeOnly };

struct Placement {
    RECT dialog{};
    RECT owner{};
};

// Runs IDD_TEST_MODAL (or templateId) modally over an owner in the given state and reports where it stood
// once its loop ran.
Placement RunModal(Owner ownerState, Init init, UINT templateId = IDD_TEST_MODAL) {
    CHookDialog owner(IDD_TEST_FRAME);
    const RECT work = WorkAreaOfPrimaryMonitor();
    if (ownerState != Owner::None) {
        owner.Create(IDD_TEST_FRAME);
        if (ownerState == Owner::NearBottomRight) {
            owner.SetWindowPos(nullptr, work.right - 120, work.bottom - 90, 300, 200,
                               SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            owner.SetWindowPos(nullptr, 100, 80, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (ownerState == Owner::Hidden) { owner.ShowWindow(SW_HIDE); }
        if (ownerState == Owner::Minimised) { owner.ShowWindow(SW_MINIMIZE); }
    }
    Placement placement;
    CHookDialog dlg(templateId, ownerState == Owner::None ? nullptr : &owner);
    dlg.onInit = [&](CHookDialog& d) {
        if (init == Init::MoveItself) { d.SetWindowPos(nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }
        if (init == Init::ResizeOnly) { d.SetWindowPos(nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER); }
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [&](CHookDialog& d, WPARAM, LPARAM) -> LRESULT {
        d.GetWindowRect(&placement.dialog);
        if (owner.m_hWnd) { owner.GetWindowRect(&placement.owner); }
        d.EndDialog(IDOK);
        return 0;
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    if (owner.m_hWnd) { owner.DestroyWindow(); }
    return placement;
}

// One pixel of difference is allowed because halving an odd sum drops the remainder. Over an owner
// spanning 100 to 600 the centre is 350, while a dialog 301 wide placed at 199 ends at 500 and has
// its centre at 349.
void ExpectCentredOn(const RECT& dialog, const RECT& over) {
    const POINT a = CentreOf(dialog);
    const POINT b = CentreOf(over);
    EXPECT_LE(std::abs(a.x - b.x), 1) << a.x << " vs " << b.x;
    EXPECT_LE(std::abs(a.y - b.y), 1) << a.y << " vs " << b.y;
}

TEST(CentringAfterInit, OverAVisibleOwnerElseOverTheWorkArea) {
    const RECT work = WorkAreaOfPrimaryMonitor();
    {
        SCOPED_TRACE("visible owner");
        const Placement p = RunModal(Owner::Visible, Init::StayPut);
        ExpectCentredOn(p.dialog, p.owner);
    }
    for (Owner state : {Owner::Hidden, Owner::Minimised, Owner::None}) {
        // A failure shows the state as its position in Owner: 1 is Hidden, 2 is Minimised and 4 is
        // None.
        SCOPED_TRACE(static_cast<int>(state));
        ExpectCentredOn(RunModal(state, Init::StayPut).dialog, work);
    }
    {
        SCOPED_TRACE("size changed, top-left kept: still centred, at its new size");
        const Placement p = RunModal(Owner::Visible, Init::ResizeOnly);
        EXPECT_EQ(300, p.dialog.right - p.dialog.left);
        ExpectCentredOn(p.dialog, p.owner);
    }
}

TEST(CentringAfterInit, WorkAreaOfTheMainWindowsMonitorWhenThereIsNoOwner) {
    CHookDialog main(IDD_TEST_FRAME);
    ASSERT_TRUE(main.Create(IDD_TEST_FRAME));
    main.ShowWindow(SW_HIDE);  // hidden: not an owner to centre over, but its monitor still counts
    MainWindowScope scope(&main);
    ExpectCentredOn(RunModal(Owner::None, Init::StayPut).dialog, WorkAreaOfPrimaryMonitor());
    main.DestroyWindow();
}

TEST(CentringAfterInit, KeptInsideTheWorkArea) {
    const RECT work = WorkAreaOfPrimaryMonitor();
    const Placement p = RunModal(Owner::NearBottomRight, Init::StayPut);
    EXPECT_EQ(work.right, p.dialog.right);
    EXPECT_EQ(work.bottom, p.dialog.bottom);
}

TEST(CentringAfterInit, NotWhenTheDialogPlacedItselfOrItsTemplateSaysWhere) {
    const Placement moved = RunModal(Owner::Visible, Init::MoveItself);
    EXPECT_EQ(37, moved.dialog.left);
    EXPECT_EQ(41, moved.dialog.top);

    // DS_ABSALIGN: the template's own position stays, whatever the owner.
    const Placement withOwner = RunModal(Owner::Visible, Init::StayPut, IDD_TEST_ABSALIGN);
    const Placement withoutOwner = RunModal(Owner::None, Init::StayPut, IDD_TEST_ABSALIGN);
    EXPECT_EQ(withOwner.dialog.left, withoutOwner.dialog.left);
    EXPECT_EQ(withOwner.dialog.top, withoutOwner.dialog.top);
    const POINT centre = CentreOf(withOwner.dialog);
    const POINT ownerCentre = CentreOf(withOwner.owner);
    // A centred dialog would be off by at most 1 on each axis, 2 in total, so a sum above 20 rules
    // out centring. Without this check, equal positions could also come from an owner that happens
    // to sit around the template's position.
    EXPECT_GT(std::abs(centre.x - ownerCentre.x) + std::abs(centre.y - ownerCentre.y), 20);
}

}  // namespace
