// The execute prompt overlay as the repair workflow uses it: its size, its bar and percentage, and closing it
// from any thread at any moment.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "controls/CDrawStateInfoStatic.h"
#include "dialogs/CDialogPresenter.h"
#include "dialogs/CExecutePromptChildDlg.h"
#include "dialogs/CExecutePromptDlg.h"
#include "repair/CProgressState.h"
#include "res/resource.h"
#include "tests/support/DialogProbe.h"

namespace {

using namespace dialogs_test;

constexpr int kBarLeft = 30;
constexpr int kBarWidth = 191;

// An overlay run on a thread of its own, as the main panel's start handler runs it on the UI thread.
class RunningOverlay {
public:
    explicit RunningOverlay(CProgressState& progress)
        : m_presenter(progress),
          m_overlay(m_presenter.CreateOverlay()),
          m_thread([this] { m_overlay->RunOverlay(); }),
          m_pair(WaitForPair(m_thread.Id(), IDC_OVERLAY_STATUS)) {}
    ~RunningOverlay() {
        m_overlay->CloseOverlay();
        m_thread.Join();
    }

    const Pair& Windows() const { return m_pair; }
    IExecuteOverlay& Overlay() { return *m_overlay; }
    bool Closed() { return m_thread.Join(); }

private:
    CDialogPresenter m_presenter;
    std::unique_ptr<IExecuteOverlay> m_overlay;
    DialogThread m_thread;
    Pair m_pair;
};

Canvas RenderAt(CProgressState& progress, HWND content, int percent, const wchar_t* text) {
    progress.SetPercent(percent);
    progress.SetProgressText(text);
    return RenderBackground(content);
}

TEST(Overlay, SameSizeAtEveryFactorAndUndraggable) {
    CProgressState progress;
    RunningOverlay overlay(progress);
    const Pair& pair = overlay.Windows();
    ASSERT_TRUE(pair.frame);
    const SIZE frame = WindowSize(pair.frame);
    EXPECT_EQ(278, frame.cx);
    EXPECT_EQ(158, frame.cy);
    EXPECT_EQ(CRect(16, 14, 262, 139), RectIn(pair.content, pair.frame));
    // Laid out while the content still had its created size, 244 x 124.
    EXPECT_EQ(CRect(30, 52, 234, 72), RectIn(::GetDlgItem(pair.content, IDC_OVERLAY_STATUS), pair.content));

    // No part of the content is a caption to drag by.
    CRect client;
    ::GetClientRect(pair.content, &client);
    for (POINT p : {POINT{5, 5}, POINT{120, 10}, POINT{240, 2}, POINT{120, 110}}) {
        POINT screen = p;
        ::ClientToScreen(pair.content, &screen);
        EXPECT_NE(HTCAPTION, ::SendMessageW(pair.content, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    }
}

TEST(Overlay, BarFillIsCutToTwoPixelsPerPercent) {
    CProgressState progress;
    RunningOverlay overlay(progress);
    const HWND content = overlay.Windows().content;
    ASSERT_TRUE(content);
    const Canvas empty = RenderAt(progress, content, 0, L"");
    const Canvas full = RenderAt(progress, content, 100, L"");
    ASSERT_EQ(125, empty.height);
    const int row = empty.height - 25 + 4;  // the middle row of the bar

    // The empty bar is the plain track; the full one shows the fill's stripes over its whole length.
    int differing = 0;
    for (int x = kBarLeft; x < kBarLeft + kBarWidth; ++x) {
        differing += empty.At(x, row) != full.At(x, row);
    }
    EXPECT_GT(differing, 150);
    for (int x = kBarLeft + 10; x < kBarLeft + 180; ++x) {
        EXPECT_EQ(empty.At(kBarLeft + 10, row), empty.At(x, row));
    }

    // A cut fill shows exactly the full bar's pixels up to its width and the empty bar's after it; a
    // stretched one would move the stripes.
    struct Case {
        int percent;
        int width;
    } cases[] = {{0, 0}, {50, 100}, {95, 190}, {96, 191}, {100, 191}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "%");
        const Canvas bar = RenderAt(progress, content, c.percent, L"");
        int mismatches = 0;
        for (int x = kBarLeft; x < kBarLeft + kBarWidth; ++x) {
            const uint32_t expected = x < kBarLeft + c.width ? full.At(x, row) : empty.At(x, row);
            mismatches += bar.At(x, row) != expected;
        }
        EXPECT_EQ(0, mismatches);
        // Nothing of the fill beyond the bar.
        EXPECT_EQ(empty.At(kBarLeft + kBarWidth + 2, row), bar.At(kBarLeft + kBarWidth + 2, row));
    }
}

TEST(Overlay, PercentageTextIsDrawnOnlyWhenThereIsOne) {
    CProgressState progress;
    RunningOverlay overlay(progress);
    const HWND content = overlay.Windows().content;
    ASSERT_TRUE(content);
    // Over the empty track every row of the text's place is one colour, unless something is written there.
    auto marked = [](const Canvas& canvas) {
        int count = 0;
        const int top = canvas.height - 25;
        for (int y = top; y < top + 9; ++y) {
            for (int x = 117; x < 147; ++x) { count += canvas.At(x, y) != canvas.At(60, y); }
        }
        return count;
    };
    EXPECT_EQ(0, marked(RenderAt(progress, content, 0, L"")));
    EXPECT_GT(marked(RenderAt(progress, content, 0, L"100%")), 0);
}

TEST(Overlay, ClosesOnTheMessageFromAnotherThread) {
    enum class How { CloseOverlay, SendMessage };
    for (How how : {How::CloseOverlay, How::SendMessage}) {
        SCOPED_TRACE(how == How::CloseOverlay ? "CloseOverlay" : "SendMessage");
        CProgressState progress;
        RunningOverlay overlay(progress);
        const HWND frame = overlay.Windows().frame;
        ASSERT_TRUE(frame);
        if (how == How::CloseOverlay) {
            overlay.Overlay().CloseOverlay();
        } else {
            EXPECT_EQ(0, ::SendMessageW(frame, WM_CLOSE_EXECUTE_PROMPT, 0, 0));
        }
        EXPECT_TRUE(overlay.Closed());
        EXPECT_FALSE(::IsWindow(frame));
        // Once the window is gone a close does nothing and returns.
        overlay.Overlay().CloseOverlay();
    }
}

// A lost close leaves the overlay up for good; the test then closes it itself so that it can report.
bool EndsWithoutHelp(DialogThread& ui) {
    if (ui.Join()) { return true; }
    const Pair pair = WaitForPair(ui.Id(), IDC_OVERLAY_STATUS);
    if (pair.frame) { ::SendMessageW(pair.frame, WM_CLOSE_EXECUTE_PROMPT, 0, 0); }
    ui.Join();
    return false;
}

TEST(Overlay, CloseBeforeTheWindowExistsIsNotLost) {
    CProgressState progress;
    CDialogPresenter presenter(progress);
    {
        std::unique_ptr<IExecuteOverlay> overlay = presenter.CreateOverlay();
        overlay->CloseOverlay();
        DialogThread ui([&] { overlay->RunOverlay(); });
        EXPECT_TRUE(EndsWithoutHelp(ui));
    }
    // A close that races the window's creation: whichever comes first, the overlay ends.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<IExecuteOverlay> overlay = presenter.CreateOverlay();
        DialogThread ui([&] { overlay->RunOverlay(); });
        overlay->CloseOverlay();
        EXPECT_TRUE(EndsWithoutHelp(ui));
    }
}

// Whether the overlay's thread took WM_CLOSE_EXECUTE_PROMPT from its queue: a loop that a key had ended
// before would never fetch it.
std::atomic<bool> g_closeMessageFetched{false};

LRESULT CALLBACK NoteCloseMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_CLOSE_EXECUTE_PROMPT) {
        g_closeMessageFetched = true;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The window of the overlay's thread that a key press reaches: the one with the keyboard focus, else the
// active one.
HWND KeyboardWindow(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(threadId, &info)) { return nullptr; }
    return info.hwndFocus ? info.hwndFocus : info.hwndActive;
}

// A key press or a close gesture of the user arrives while a repair runs: the overlay stays, and only the
// run's close message ends it (with IDOK, as always).
TEST(Overlay, KeysAndCloseGesturesLeaveItOpen) {
    enum class Target { Keyboard, Frame, Content };
    struct Case {
        const char* what;
        Target target;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {"Escape", Target::Keyboard, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {"Enter", Target::Keyboard, WM_KEYDOWN, VK_RETURN, 0x001C0001},
        {"Escape at the frame", Target::Frame, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {"Enter at the frame", Target::Frame, WM_KEYDOWN, VK_RETURN, 0x001C0001},
        {"Escape at the content", Target::Content, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {"Alt+F4", Target::Keyboard, WM_SYSKEYDOWN, VK_F4, 0x203E0001},
        {"system menu Close", Target::Frame, WM_SYSCOMMAND, SC_CLOSE, 0},
        {"WM_CLOSE", Target::Frame, WM_CLOSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProgressState progress;
        CExecutePromptDlg overlay(progress);
        std::atomic<INT_PTR> result{-1};
        g_closeMessageFetched = false;
        DialogThread ui([&] {
            HHOOK hook =
                ::SetWindowsHookExW(WH_GETMESSAGE, &NoteCloseMessage, nullptr, ::GetCurrentThreadId());
            result = overlay.DoModal();
            if (hook) { ::UnhookWindowsHookEx(hook); }
        });
        const Pair pair = WaitForPair(ui.Id(), IDC_OVERLAY_STATUS);
        ASSERT_TRUE(pair.frame);
        HWND target = c.target == Target::Frame ? pair.frame : pair.content;
        if (c.target == Target::Keyboard) { target = KeyboardWindow(ui.Id()); }
        ASSERT_TRUE(target);
        ::PostMessageW(target, c.message, c.wParam, c.lParam);
        // Posted after the gesture, so it arrives after it: fetched only if the gesture left the loop
        // running.
        ::PostMessageW(pair.frame, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
        ASSERT_TRUE(ui.Join());
        EXPECT_TRUE(g_closeMessageFetched);
        EXPECT_EQ(IDOK, result.load());
    }
}

TEST(Overlay, RefreshThreadEndsWithTheOverlay) {
    // Threads of earlier overlays end within one refresh period.
    ASSERT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
    CProgressState progress;
    {
        RunningOverlay overlay(progress);
        ASSERT_TRUE(overlay.Windows().frame);
        EXPECT_EQ(1, CDrawStateInfoStatic::LiveRefreshThreads());
        overlay.Overlay().CloseOverlay();
        EXPECT_TRUE(overlay.Closed());
        // Stopped by the overlay itself, not merely outlived by the status line's window.
        EXPECT_TRUE(CDrawStateInfoStatic::IsRefreshStopped());
    }
    EXPECT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
}

}  // namespace
