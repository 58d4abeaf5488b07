// Every control in a dialog on the X display, driven by mouse messages and checked by the pixels on screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "controls/CCheckBoxBtn.h"
#include "controls/CDrawStateInfoStatic.h"
#include "controls/CDrawTextStatic.h"
#include "controls/CGDIPngButton.h"
#include "controls/CPngButton.h"
#include "controls/PngPicture.h"
#include "controls/PngResource.h"
#include "framework/CDataExchange.h"
#include "framework/CDialog.h"
#include "framework/GdiObjects.h"
#include "tests/controls/HostDialogIds.h"
#include "tests/support/GdiplusEnvironment.h"

namespace {

// The colours are compared exactly, so each test picture has to yield these values unblended at
// the probed points.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDialogBack = RGB(255, 255, 0);  // what the host paints behind its controls
constexpr COLORREF kCheckBack = RGB(241, 242, 246);
constexpr COLORREF kTextBack = RGB(200, 230, 255);
constexpr COLORREF kTextColor = RGB(0, 0, 128);

// Control rectangles in the host's client coordinates.
constexpr RECT kGdiRect{10, 10, 50, 34};
// 20 by 20 pixels, so the last column and row are x 19 and y 19, which the picture test probes.
constexpr RECT kPngRect{60, 10, 80, 30};
constexpr RECT kCheckRect{10, 50, 130, 80};  // 30 pixels high, drawn at scale 1.5
constexpr RECT kTextRect{10, 90, 160, 110};
constexpr RECT kStateRect{10, 120, 160, 140};
constexpr RECT kOtherRect{200, 10, 260, 34};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so nothing here may delete it.
const testing::Environment* const g_gdiplus =
    testing::AddGlobalTestEnvironment(new test_support::GdiplusEnvironment);

// The dialog that owns the controls, configured the way the program's dialogs configure them.
class CHostDlg : public CDialog {
public:
    CHostDlg() : CDialog(IDD_CONTROLS_HOST) {}

    CGDIPngButton m_gdi;
    CPngButton m_png;
    CCheckBoxBtn m_check;
    CDrawTextStatic m_text;
    CDrawStateInfoStatic m_state;
    std::shared_ptr<const CPicture> m_stateBack;
    int m_gdiClicks = 0;
    int m_pngClicks = 0;
    int m_checkClicks = 0;
    // -1 means that no click has been handled yet. It differs from both BST_UNCHECKED (0) and
    // BST_CHECKED (1), so a handler that never ran can't pass for either state.
    int m_checkStateAtClick = -1;

    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_HOST_GDI, m_gdi);
        DDX_Control(dx, IDC_HOST_PNG, m_png);
        DDX_Control(dx, IDC_HOST_CHECK, m_check);
        DDX_Control(dx, IDC_HOST_TEXT, m_text);
        DDX_Control(dx, IDC_HOST_STATE, m_state);
    }

    BOOL OnInitDialog() override {
        // Goes first because the lines below move and configure the controls, which need the
        // windows that DoDataExchange binds to them.
        CDialog::OnInitDialog();
        // Placed at 100,100 so that the screen point 5,5, where the tests park the cursor, and the
        // point 0,0 both lie outside the dialog.
        MoveWindow(100, 100, 300, 160, FALSE);
        m_gdi.MoveWindow(kGdiRect);
        // ImageSet is filled by position: normal, hover, pressed, disabled. The GDI identifiers
        // are numbered in another order (pressed 9202, hover 9203), so listing them by number
        // would swap two looks.
        m_gdi.SetImages(
            ImageSet{IDB_TEST_GDI_NORMAL, IDB_TEST_GDI_HOVER, IDB_TEST_GDI_PRESSED, IDB_TEST_GDI_DISABLED});

        m_png.MoveWindow(kPngRect);
        m_png.SetImages(
            ImageSet{IDB_TEST_PNG_NORMAL, IDB_TEST_PNG_HOVER, IDB_TEST_PNG_PRESSED, IDB_TEST_PNG_DISABLED});
        m_png.SetStretch(true);

        m_check.InitFontFromParent();
        m_check.m_scale = 1.5f;
        m_check.MoveWindow(kCheckRect);

        m_text.InitFontFromParent();
        m_text.SetAlign(1);
        m_text.SetBackColor(kTextBack);
        m_text.SetTextColors(kTextColor, RGB(0, 0, 255));
        m_text.MoveWindow(kTextRect);

        m_stateBack = LoadPngPicture(IDB_TEST_STATE_BACK);
        m_state.SetMode(1);
        m_state.SetTextColor(kWhite);
        // The rectangle is 40 by 20 pixels while the control is 150 by 20. The state test
        // therefore probes x 140, far beyond 40, to see that the background reaches there too.
        m_state.SetBackImage(m_stateBack, CRect(10, 5, 50, 25));
        m_state.MoveWindow(kStateRect);
        m_state.InitFontFromParent();
        // Started last, once mode, colour, picture, place and font are set. StopRefresh in
        // OnDestroy is its counterpart.
        m_state.StartRefresh();

        ::MoveWindow(GetDlgItem(IDC_HOST_OTHER), kOtherRect.left, kOtherRect.top,
                     kOtherRect.right - kOtherRect.left, kOtherRect.bottom - kOtherRect.top, TRUE);
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()

    BOOL OnEraseBkgnd(HDC dc) {
        CRect client;
        GetClientRect(&client);
        CBrush back(::CreateSolidBrush(kDialogBack));
        ::FillRect(dc, &client, back);
        // TRUE tells the system that the background is already erased. The see-through half of the
        // GDI button is checked against this yellow.
        return TRUE;
    }
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the controls still
    // have their windows while they release pictures and stop the refresh. All this happens inside
    // DestroyWindow, which the last test relies on.
    void OnDestroy() {
        Default();
        m_gdi.ReleaseImages();
        m_png.ReleaseImages();
        m_state.StopRefresh();
    }
    void OnGdiClicked() { ++m_gdiClicks; }
    void OnPngClicked() { ++m_pngClicks; }
    void OnCheckClicked() {
        ++m_checkClicks;
        // Read inside the handler to record what an owner sees during the notification: the check
        // box must have toggled before it reports the click.
        m_checkStateAtClick = m_check.GetCheck();
    }
};

// clang-format off
BEGIN_MESSAGE_MAP(CHostDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_HOST_GDI, &CHostDlg::OnGdiClicked)
    ON_BN_CLICKED(IDC_HOST_PNG, &CHostDlg::OnPngClicked)
    ON_BN_CLICKED(IDC_HOST_CHECK, &CHostDlg::OnCheckClicked)
END_MESSAGE_MAP()
// clang-format on

void PumpMessages() {
    MSG msg;
    // Takes messages for every window of this thread and returns as soon as the queue is empty,
    // without blocking. WM_PAINT is not removed by the peek, so the loop ends only if each window
    // validates itself when it paints.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Dispatches messages for `ms` milliseconds (posted messages, paints, the system's tracking timers).
void PumpFor(DWORD ms) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    // The body comes before the test, so even a wait of 0 ms dispatches what is queued.
    do {
        PumpMessages();
        ::Sleep(10);
    } while (::GetTickCount64() < end);
    // Picks up what arrived during the last sleep, after the loop's final pump.
    PumpMessages();
}

bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    // The condition is tested before anything is dispatched: if it already holds, no message is
    // processed. It is also tested once more after the last sleep, before the time limit can fail
    // the wait.
    while (!done()) {
        if (::GetTickCount64() > end) { return false; }
        PumpMessages();
        ::Sleep(20);
    }
    return true;
}

// What the window shows on screen at a client point (read back from the window's surface).
COLORREF Pixel(HWND hwnd, int x, int y) {
    CClientDC dc(hwnd);
    // The mask keeps the three colour bytes. A read outside the visible area gives CLR_INVALID,
    // which becomes 0xFFFFFF, the same value as kWhite.
    return ::GetPixel(dc, x, y) & 0xFFFFFF;
}

// Reads every client pixel and dispatches nothing, so it counts what is on screen at the moment of
// the call. For the 150 by 20 text control that is 3000 reads.
int CountPixels(HWND hwnd, const std::function<bool(COLORREF)>& match) {
    CRect client;
    ::GetClientRect(hwnd, &client);
    CClientDC dc(hwnd);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            if (match(::GetPixel(dc, x, y) & 0xFFFFFF)) { ++count; }
        }
    }
    return count;
}

// Smoothed text (grey or ClearType, as a Windows 10 user has it) blends the text colour into the background
// at the strokes' edges. A blend keeps every channel between the two colours; any other colour is another
// drawing.
bool IsBlendOf(COLORREF c, COLORREF text, COLORREF back) {
    // One row per channel: the pixel, the text colour, the background. Channels are judged
    // separately because ClearType may mix each in a different proportion.
    const int channels[3][3] = {{GetRValue(c), GetRValue(text), GetRValue(back)},
                                {GetGValue(c), GetGValue(text), GetGValue(back)},
                                {GetBValue(c), GetBValue(text), GetBValue(back)}};
    for (const auto& channel : channels) {
        // Allows 2 levels of rounding either way. With text (0,0,128) on (200,230,255), blue may
        // run from 126 to 257, so black fails on its blue of 0. The parentheses around min and max
        // keep the windows.h macros from expanding.
        if (channel[0] < (std::min)(channel[1], channel[2]) - 2 ||
            channel[0] > (std::max)(channel[1], channel[2]) + 2) {
            return false;
        }
    }
    return true;
}

// A blend that is at least half text: the body of a stroke.
bool IsMostlyText(COLORREF c, COLORREF text, COLORREF back) {
    if (!IsBlendOf(c, text, back)) { return false; }
    const int distanceToText = std::abs(GetRValue(c) - GetRValue(text)) +
                               std::abs(GetGValue(c) - GetGValue(text)) +
                               std::abs(GetBValue(c) - GetBValue(text));
    const int distanceToBack = std::abs(GetRValue(c) - GetRValue(back)) +
                               std::abs(GetGValue(c) - GetGValue(back)) +
                               std::abs(GetBValue(c) - GetBValue(back));
    // A tie counts as text. With text (0,0,128) on (200,230,255), the pixel (100,115,191) is 278
    // from the text and 279 from the background, so it counts; the plain background, 557 against
    // 0, does not.
    return distanceToText <= distanceToBack;
}

// Writes red first, although COLORREF keeps red in its lowest byte, so kDialogBack reads "ffff00"
// in a failure message. Six digits and the terminator fit the 16 bytes easily.
std::string Hex(COLORREF c) {
    char text[16];
    wsprintfA(text, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// A macro rather than a function, so that a failure names the line of the test that used it.
// EXPECT lets the remaining probes run.
#define EXPECT_PIXEL(hwnd, x, y, colour) \
    EXPECT_EQ(Hex(Pixel((hwnd), (x), (y))), Hex(colour)) << "at " << (x) << "," << (y)

// Packs x into the low word and y into the high word: 20,12 becomes 0x000C0014. Mouse move and
// button messages take client coordinates.
LPARAM ClientPoint(int x, int y) { return MAKELPARAM(x, y); }

// SetCursorPos, WM_NCHITTEST, CheckMouseLeave and HitTest are given screen coordinates, unlike the
// posted mouse messages.
POINT ScreenPoint(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    return p;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own dialog,
// untouched controls and click counters at zero.
class ControlsE2E : public testing::Test {
protected:
    void SetUp() override {
        ::SetCursorPos(5, 5);  // away from the dialog
        // A fatal failure here skips the test body, which would otherwise use controls without
        // windows.
        ASSERT_TRUE(m_dlg.Create(IDD_CONTROLS_HOST));
        m_dlg.ShowWindow(SW_SHOW);
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_dlg.UpdateWindow();
        // Gives the controls time for their first paint, which the tests take for granted; the
        // fixed back colour of the text control depends on it.
        PumpFor(300);
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, so there may be no window to destroy.
        if (m_dlg.m_hWnd) { m_dlg.DestroyWindow(); }
        // Dispatches what the destroyed dialog left queued, so that it doesn't run in the next
        // test's first pump.
        PumpMessages();
    }

    HWND Gdi() const { return m_dlg.m_gdi.m_hWnd; }
    HWND Png() const { return m_dlg.m_png.m_hWnd; }
    HWND Check() const { return m_dlg.m_check.m_hWnd; }
    HWND Text() const { return m_dlg.m_text.m_hWnd; }
    HWND State() const { return m_dlg.m_state.m_hWnd; }

    CHostDlg m_dlg;
};

// --- CGDIPngButton ---

TEST_F(ControlsE2E, GdiButtonShowsNormalOverItsBackgroundAndHoverWhileTheMouseIsOver) {
    // The normal picture is see-through on its left half.
    EXPECT_PIXEL(Gdi(), 5, 12, kDialogBack);
    EXPECT_PIXEL(Gdi(), 30, 12, kRed);

    // The middle of the 40 by 24 button. The cursor really moves as well, because the system's
    // tracking follows the true pointer; the posted message alone would not keep the hover.
    const POINT centre = ScreenPoint(Gdi(), 20, 12);
    ::SetCursorPos(centre.x, centre.y);
    ::PostMessageW(Gdi(), WM_MOUSEMOVE, 0, ClientPoint(20, 12));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg.m_gdi.IsHover(); }));
    // IsHover may turn true before the button is repainted, so the pixels are read only after
    // another 100 ms of dispatching.
    PumpFor(100);
    // The hover picture covers the left half too, so x 5 no longer shows the dialog.
    EXPECT_PIXEL(Gdi(), 5, 12, kGreen);
    EXPECT_PIXEL(Gdi(), 30, 12, kGreen);

    // Leaving restores the snapshot: the see-through half shows the background again, not the hover picture.
    ::SetCursorPos(5, 5);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg.m_gdi.IsHover(); }));
    PumpFor(100);
    EXPECT_TRUE(m_dlg.m_gdi.HasSnapshot());
    EXPECT_PIXEL(Gdi(), 5, 12, kDialogBack);
    EXPECT_PIXEL(Gdi(), 30, 12, kRed);

    // And a second hover works the same (tracking was requested anew).
    ::SetCursorPos(centre.x, centre.y);
    ::PostMessageW(Gdi(), WM_MOUSEMOVE, 0, ClientPoint(20, 12));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg.m_gdi.IsHover(); }));
    PumpFor(100);
    EXPECT_PIXEL(Gdi(), 5, 12, kGreen);
}

TEST_F(ControlsE2E, GdiButtonShowsPressedWhileHeldAndClicks) {
    // The pointer comes over the button before it presses it: the hover's repaint takes the snapshot.
    const POINT centre = ScreenPoint(Gdi(), 20, 12);
    ::SetCursorPos(centre.x, centre.y);
    ::PostMessageW(Gdi(), WM_MOUSEMOVE, 0, ClientPoint(20, 12));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg.m_gdi.IsHover(); }));
    ::PostMessageW(Gdi(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(20, 12));
    PumpFor(100);
    EXPECT_PIXEL(Gdi(), 5, 12, kBlue);
    EXPECT_PIXEL(Gdi(), 30, 12, kBlue);
    ::PostMessageW(Gdi(), WM_LBUTTONUP, 0, ClientPoint(20, 12));
    PumpFor(100);
    EXPECT_EQ(m_dlg.m_gdiClicks, 1);
    // The pointer is still over the button after the release, so it returns to the hover picture,
    // not the normal one.
    EXPECT_PIXEL(Gdi(), 5, 12, kGreen);
    ::SetCursorPos(5, 5);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg.m_gdi.IsHover(); }));
    PumpFor(100);
    EXPECT_PIXEL(Gdi(), 5, 12, kDialogBack);
    EXPECT_PIXEL(Gdi(), 30, 12, kRed);
}

TEST_F(ControlsE2E, GdiButtonDisabledLookWinsOverPressedAndStillClicks) {
    // Changes the look only. The window stays enabled, which is why the press and release below
    // still count as a click.
    m_dlg.m_gdi.SetDisabledLook(TRUE);
    PumpFor(100);
    EXPECT_PIXEL(Gdi(), 5, 12, kGrey);
    EXPECT_PIXEL(Gdi(), 30, 12, kGrey);

    ::PostMessageW(Gdi(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(20, 12));
    PumpFor(100);
    EXPECT_PIXEL(Gdi(), 30, 12, kGrey);
    ::PostMessageW(Gdi(), WM_LBUTTONUP, 0, ClientPoint(20, 12));
    PumpFor(100);
    EXPECT_EQ(m_dlg.m_gdiClicks, 1);

    m_dlg.m_gdi.SetDisabledLook(FALSE);
    PumpFor(100);
    // The cursor never came over the button in this test, so clearing the look leads to the normal
    // picture.
    EXPECT_PIXEL(Gdi(), 5, 12, kDialogBack);
    EXPECT_PIXEL(Gdi(), 30, 12, kRed);
}

TEST_F(ControlsE2E, GdiButtonAfterReleaseImagesIgnoresLookAndHoverChanges) {
    // The dialog's OnDestroy calls ReleaseImages again at teardown, so a second call has to be
    // harmless.
    m_dlg.m_gdi.ReleaseImages();
    EXPECT_TRUE(m_dlg.m_gdi.SetDisabledLook(TRUE));
    ::PostMessageW(Gdi(), WM_MOUSEHOVER, 0, ClientPoint(20, 12));
    ::InvalidateRect(Gdi(), nullptr, TRUE);
    PumpFor(100);
    EXPECT_FALSE(m_dlg.m_gdi.IsHover());
    // Nothing is drawn any more: the last picture stays as it was.
    EXPECT_PIXEL(Gdi(), 30, 12, kRed);
}

// --- CPngButton ---

TEST_F(ControlsE2E, PngButtonDrawsItsPictureWithoutTheLastColumnAndRow) {
    EXPECT_EQ(m_dlg.m_png.GetState(), ButtonState::Normal);
    EXPECT_PIXEL(Png(), 5, 5, kRed);
    // Only magenta is ruled out on the last column and row; the test doesn't fix which colour
    // shows there.
    EXPECT_NE(Hex(Pixel(Png(), 19, 10)), Hex(kMagenta));
    EXPECT_NE(Hex(Pixel(Png(), 10, 19)), Hex(kMagenta));
}

TEST_F(ControlsE2E, PngButtonPressedAndReleasedOutsideStaysPressedUntilTheOwnersLeaveCheck) {
    const POINT inside = ScreenPoint(Png(), 5, 5);
    // This button enters Hover on the hit test message, whereas the GDI button is driven by
    // WM_MOUSEMOVE. The cursor itself stays parked.
    m_dlg.m_png.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y));
    PumpFor(50);
    EXPECT_EQ(m_dlg.m_png.GetState(), ButtonState::Hover);
    EXPECT_PIXEL(Png(), 5, 5, kGreen);

    ::PostMessageW(Png(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, 5));
    PumpFor(50);
    EXPECT_PIXEL(Png(), 5, 5, kBlue);
    ::PostMessageW(Png(), WM_LBUTTONUP, 0, ClientPoint(100, 100));
    PumpFor(50);
    // The release at 100,100 is outside the 20 by 20 button: no click is reported, and the state
    // stays Pressed instead of falling back.
    EXPECT_EQ(m_dlg.m_png.GetState(), ButtonState::Pressed);
    EXPECT_PIXEL(Png(), 5, 5, kBlue);
    EXPECT_EQ(m_dlg.m_pngClicks, 0);

    m_dlg.m_png.CheckMouseLeave(inside);
    // Checked without pumping, so CheckMouseLeave has to decide on the state during the call. A
    // point inside leaves it alone.
    EXPECT_EQ(m_dlg.m_png.GetState(), ButtonState::Pressed);
    m_dlg.m_png.CheckMouseLeave(POINT{0, 0});
    PumpFor(50);
    EXPECT_EQ(m_dlg.m_png.GetState(), ButtonState::Normal);
    EXPECT_PIXEL(Png(), 5, 5, kRed);
}

TEST_F(ControlsE2E, PngButtonReenabledStaysDisabledUntilPressed) {
    const POINT inside = ScreenPoint(Png(), 5, 5);
    m_dlg.m_png.EnableWindow(FALSE);
    m_dlg.m_png.CheckMouseLeave(POINT{0, 0});
    PumpFor(50);
    EXPECT_PIXEL(Png(), 5, 5, kGrey);

    m_dlg.m_png.EnableWindow(TRUE);
    m_dlg.m_png.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y));
    PumpFor(50);
    // Neither enabling the window nor the hit test that normally gives Hover moves the button out
    // of Disabled; only the press below does.
    EXPECT_EQ(m_dlg.m_png.GetState(), ButtonState::Disabled);
    EXPECT_PIXEL(Png(), 5, 5, kGrey);

    ::PostMessageW(Png(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, 5));
    ::PostMessageW(Png(), WM_LBUTTONUP, 0, ClientPoint(5, 5));
    PumpFor(50);
    EXPECT_EQ(m_dlg.m_pngClicks, 1);
    EXPECT_EQ(m_dlg.m_png.GetState(), ButtonState::Hover);
    EXPECT_PIXEL(Png(), 5, 5, kGreen);
}

TEST_F(ControlsE2E, PngButtonKeepsItsPictureWhenTheFocusComesAndGoes) {
    ::PostMessageW(Png(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, 5));
    ::PostMessageW(Png(), WM_LBUTTONUP, 0, ClientPoint(5, 5));
    PumpFor(50);
    // The button must own the focus first, or moving it to the other button would take nothing
    // away from this one.
    EXPECT_EQ(::GetFocus(), Png());
    ::SetFocus(m_dlg.GetDlgItem(IDC_HOST_OTHER));
    PumpFor(50);
    EXPECT_PIXEL(Png(), 5, 5, kGreen);
    // Close to the corner, where a focus or default-button frame would show. The picture is still
    // the hover one because nobody called CheckMouseLeave.
    EXPECT_PIXEL(Png(), 1, 1, kGreen);
}

// --- CCheckBoxBtn ---

TEST_F(ControlsE2E, CheckBoxAtScale15DrawsA24PixelBoxFromTop3AndTextFrom26) {
    EXPECT_EQ(m_dlg.m_check.GetCheck(), BST_UNCHECKED);
    // The 24 pixel box is centred in the 30 pixel height: (30 - 24) / 2 = 3, so it covers rows 3
    // to 26 and columns 0 to 23. The first three probes lie inside it, the next three above, below
    // and to the right.
    EXPECT_PIXEL(Check(), 12, 15, kRed);
    EXPECT_PIXEL(Check(), 2, 5, kRed);
    EXPECT_PIXEL(Check(), 21, 24, kRed);
    EXPECT_PIXEL(Check(), 12, 1, kCheckBack);
    EXPECT_PIXEL(Check(), 12, 28, kCheckBack);
    EXPECT_PIXEL(Check(), 25, 15, kCheckBack);
    // The text is black and starts right of x 26.
    int textPixels = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 24; x < 26; ++x) { EXPECT_PIXEL(Check(), x, y, kCheckBack); }
        // Everything that differs from the background counts, including the smoothed edges of the
        // strokes.
        for (int x = 26; x < 120; ++x) { textPixels += Pixel(Check(), x, y) != kCheckBack ? 1 : 0; }
    }
    EXPECT_GT(textPixels, 10);
}

TEST_F(ControlsE2E, CheckBoxClickTogglesAndShowsItsOwnDrawingAtOnce) {
    // Sent, not posted: nothing is dispatched in between, so the screen shows what the click itself drew.
    ::SendMessageW(Check(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(12, 15));
    // The press alone doesn't toggle the box; the change comes with the release.
    EXPECT_PIXEL(Check(), 6, 15, kRed);
    ::SendMessageW(Check(), WM_LBUTTONUP, 0, ClientPoint(12, 15));
    EXPECT_EQ(m_dlg.m_checkClicks, 1);
    EXPECT_EQ(m_dlg.m_checkStateAtClick, BST_CHECKED);
    // Where the system would draw its classic box, our checked cell shows.
    EXPECT_PIXEL(Check(), 6, 15, kBlue);
    EXPECT_PIXEL(Check(), 12, 15, kBlue);
    EXPECT_PIXEL(Check(), 1, 4, kBlue);

    // Must redraw during the call, as nothing is dispatched before the next probe. It also reports
    // no click: the counter goes from 1 to 2 only through the second mouse click.
    m_dlg.m_check.SetCheck(BST_UNCHECKED);
    EXPECT_PIXEL(Check(), 6, 15, kRed);

    // The same through the message loop, as a user's click arrives.
    ::PostMessageW(Check(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(12, 15));
    ::PostMessageW(Check(), WM_LBUTTONUP, 0, ClientPoint(12, 15));
    PumpFor(100);
    EXPECT_EQ(m_dlg.m_check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(m_dlg.m_checkClicks, 2);
    EXPECT_PIXEL(Check(), 6, 15, kBlue);

    // Losing the focus draws no focus frame or classic box either.
    ::SetFocus(m_dlg.GetDlgItem(IDC_HOST_OTHER));
    EXPECT_PIXEL(Check(), 6, 15, kBlue);
    // The top left pixel of the box, where a frame around it would show first.
    EXPECT_PIXEL(Check(), 0, 3, kBlue);
}

// --- CDrawTextStatic ---

TEST_F(ControlsE2E, TextStaticDrawsInItsColoursAndAlignmentCode5DrawsNoText) {
    // Near the top right corner of the 150 by 20 control, clear of the text.
    EXPECT_PIXEL(Text(), 148, 1, kTextBack);
    const auto isText = [](COLORREF c) { return IsMostlyText(c, kTextColor, kTextBack); };
    const auto isOther = [](COLORREF c) { return !IsBlendOf(c, kTextColor, kTextBack); };
    EXPECT_GT(CountPixels(Text(), isText), 10);
    // The count above proves that text is there; this one proves that nothing but text and
    // background is.
    EXPECT_EQ(CountPixels(Text(), isOther), 0);

    m_dlg.m_text.SetAlign(5);
    ::InvalidateRect(Text(), nullptr, TRUE);
    PumpFor(50);
    // Exact comparison, stricter than the blend test: even one faint edge pixel of text would
    // fail.
    EXPECT_EQ(CountPixels(Text(), [](COLORREF c) { return c != kTextBack; }), 0);
}

TEST_F(ControlsE2E, TextStaticBackColourIsFixedAtTheFirstPaint) {
    // The first paint already happened in SetUp, so this red comes too late to show.
    m_dlg.m_text.SetBackColor(RGB(255, 0, 0));
    ::InvalidateRect(Text(), nullptr, TRUE);
    PumpFor(50);
    EXPECT_PIXEL(Text(), 148, 1, kTextBack);
}

TEST_F(ControlsE2E, TextStaticNewWindowTextShowsInItsOwnLookOnly) {
    m_dlg.m_text.SetWindowText(L"WWWW 新的文字");
    // Before anything is dispatched: no pixel of the static class's own look.
    const auto isOther = [](COLORREF c) { return !IsBlendOf(c, kTextColor, kTextBack); };
    // Either the old or the new text may be on screen at this point; both are blends of the same
    // two colours.
    EXPECT_EQ(CountPixels(Text(), isOther), 0);
    PumpFor(50);
    EXPECT_GT(CountPixels(Text(), [](COLORREF c) { return IsMostlyText(c, kTextColor, kTextBack); }), 10);
    EXPECT_EQ(CountPixels(Text(), isOther), 0);
}

// Every '&' is drawn as itself, none taken for a mnemonic prefix ("&&" would draw one): the addresses a
// prompt shows hold them.
TEST_F(ControlsE2E, TextStaticDrawsAmpersandsAsTheyAre) {
    const auto textPixels = [&](const wchar_t* text) {
        // Setting the text must be enough to bring about the repaint, since nothing is invalidated
        // here.
        m_dlg.m_text.SetWindowText(text);
        PumpFor(50);
        return CountPixels(Text(), [](COLORREF c) { return IsMostlyText(c, kTextColor, kTextBack); });
    };
    const int one = textPixels(L"&");
    // Keeps the ratio below meaningful. If one glyph gives 20 pixels, eight give about 160 and
    // pass the limit of 120, while four would give about 80 and fail.
    ASSERT_GT(one, 5);
    // Eight glyphs; taken as prefixes they would be four.
    EXPECT_GT(textPixels(L"&&&&&&&&"), 6 * one);
}

TEST_F(ControlsE2E, TextStaticHitTestIsItsWindowRectangle) {
    // Worked out from the dialog and kTextRect, not from the control, so the expected rectangle is
    // independent of the code under test.
    const POINT topLeft = ScreenPoint(m_dlg.m_hWnd, kTextRect.left, kTextRect.top);
    const POINT bottomRight = ScreenPoint(m_dlg.m_hWnd, kTextRect.right, kTextRect.bottom);
    EXPECT_TRUE(m_dlg.m_text.HitTest(topLeft));
    // Right and bottom edges are exclusive: for the rectangle 10,90 to 160,110 the last point
    // inside is 159,109.
    EXPECT_TRUE(m_dlg.m_text.HitTest(POINT{bottomRight.x - 1, bottomRight.y - 1}));
    EXPECT_FALSE(m_dlg.m_text.HitTest(bottomRight));
    EXPECT_FALSE(m_dlg.m_text.HitTest(POINT{topLeft.x - 1, topLeft.y}));
}

// --- CDrawStateInfoStatic ---

TEST_F(ControlsE2E, StateStaticShowsItsBackgroundPieceAndNewTextThroughItsRefresh) {
    EXPECT_PIXEL(State(), 140, 10, kTeal);
    const auto isText = [](COLORREF c) { return IsMostlyText(c, kWhite, kTeal); };
    // No text at first, so the pixels counted later can only come from the SetText below.
    EXPECT_EQ(CountPixels(State(), isText), 0);

    m_dlg.m_state.SetText(L"WWWW 正在修复");
    // Shown by the refresh thread's invalidation; the test itself asks for no repaint.
    EXPECT_TRUE(PumpUntil([&] { return CountPixels(State(), isText) > 10; }));
    EXPECT_PIXEL(State(), 140, 10, kTeal);
}

TEST_F(ControlsE2E, DestroyingTheOwnerStopsTheRefresh) {
    EXPECT_FALSE(CDrawStateInfoStatic::IsRefreshStopped());
    // At least 1 rather than exactly 1, because the count belongs to the class and not to this
    // dialog's control.
    EXPECT_GE(CDrawStateInfoStatic::LiveRefreshThreads(), 1);
    m_dlg.DestroyWindow();
    // Already true when DestroyWindow returns, as OnDestroy runs inside it. The threads may take
    // longer to end, so their count is polled while messages are still dispatched.
    EXPECT_TRUE(CDrawStateInfoStatic::IsRefreshStopped());
    EXPECT_TRUE(PumpUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
}

}  // namespace
