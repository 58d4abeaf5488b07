// The state-info static's real refresh threads on real windows: one StopRefresh ends them all, a newer
// instance cannot revive stopped ones, none outlives its window, and new text shows through them alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>

#include "controls/CDrawStateInfoStatic.h"
#include "tests/support/Wait.h"

namespace {

// A visible top-level STATIC window bound to a state-info static.
class BoundStatic {
public:
    BoundStatic() {
        m_hwnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 20,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (m_hwnd) { m_static->SubclassWindow(m_hwnd); }
    }
    ~BoundStatic() { Destroy(); }
    BoundStatic(const BoundStatic&) = delete;
    BoundStatic& operator=(const BoundStatic&) = delete;

    void Destroy() {
        if (m_hwnd && ::IsWindow(m_hwnd)) { ::DestroyWindow(m_hwnd); }
    }
    HWND Hwnd() const { return m_hwnd; }
    CDrawStateInfoStatic& Control() { return *m_static; }
    // Each start runs one more refresh thread.
    void StartRefresh(int times = 1) {
        for (int i = 0; i < times; ++i) { m_static->StartRefresh(); }
    }

private:
    std::unique_ptr<CDrawStateInfoStatic> m_static = std::make_unique<CDrawStateInfoStatic>();
    HWND m_hwnd = nullptr;
};

bool HasUpdate(HWND hwnd) {
    RECT rect{};
    return ::GetUpdateRect(hwnd, &rect, FALSE) != FALSE;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Polls `done` for up to `limitMs`, dispatching this thread's messages meanwhile; generous limits, no timing
// is asserted.
bool WaitUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    return test_support::WaitUntil(
        [&] {
            PumpMessages();
            return done();
        },
        limitMs, 20);
}

// Waits for an invalidation of `hwnd` without dispatching the WM_PAINT that would validate it again.
bool WaitForUpdate(HWND hwnd, DWORD limitMs = 10000) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    while (!HasUpdate(hwnd)) {
        if (::GetTickCount64() > end) { return false; }
        ::Sleep(20);
    }
    return true;
}

// Waits until exactly `count` refresh threads are alive.
bool WaitForLiveThreads(int count) {
    return WaitUntil([count] { return CDrawStateInfoStatic::LiveRefreshThreads() == count; });
}

// One stop ends the refresh threads of every instance: none is left alive.
bool StopEndsEveryThread(BoundStatic& window) {
    window.Control().StopRefresh();
    return WaitForLiveThreads(0);
}

class RefreshThreads : public testing::Test {
protected:
    void SetUp() override {
        // Threads of an earlier test end at their next wake-up; each test starts with none alive.
        ASSERT_TRUE(WaitForLiveThreads(0));
    }
};

TEST_F(RefreshThreads, OneStopRefreshEndsTheThreadsOfEveryInstance) {
    BoundStatic a, b, c;
    ASSERT_TRUE(a.Hwnd() && b.Hwnd() && c.Hwnd());
    a.StartRefresh();
    b.StartRefresh();
    c.StartRefresh(2);
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 4);
    // They keep running: every one of them invalidates its window.
    for (BoundStatic* s : {&a, &b, &c}) {
        ::ValidateRect(s->Hwnd(), nullptr);
        EXPECT_TRUE(WaitForUpdate(s->Hwnd()));
    }
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 4);

    EXPECT_TRUE(StopEndsEveryThread(b));
}

TEST_F(RefreshThreads, StoppedThreadsStayEndedWhenTheNextInstanceStartsItsOwn) {
    auto first = std::make_unique<BoundStatic>();
    ASSERT_TRUE(first->Hwnd());
    first->StartRefresh(2);
    first->Control().StopRefresh();
    // Made and started before the stopped threads have woken up.
    BoundStatic next;
    ASSERT_TRUE(next.Hwnd());
    EXPECT_FALSE(CDrawStateInfoStatic::IsRefreshStopped());
    next.StartRefresh();

    EXPECT_TRUE(WaitForLiveThreads(1));
    // The stale threads no longer touch the first window; the new one keeps refreshing its own.
    ::ValidateRect(first->Hwnd(), nullptr);
    ::ValidateRect(next.Hwnd(), nullptr);
    EXPECT_TRUE(WaitForUpdate(next.Hwnd()));
    EXPECT_FALSE(HasUpdate(first->Hwnd()));
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 1);

    EXPECT_TRUE(StopEndsEveryThread(next));
}

TEST_F(RefreshThreads, AThreadWhoseControlIsDestroyedEndsWithoutStopRefresh) {
    auto window = std::make_unique<BoundStatic>();
    ASSERT_TRUE(window->Hwnd());
    window->StartRefresh();
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 1);
    window.reset();  // window destroyed, control object freed, no StopRefresh
    EXPECT_TRUE(WaitForLiveThreads(0));
    EXPECT_FALSE(CDrawStateInfoStatic::IsRefreshStopped());
}

TEST_F(RefreshThreads, SetTextIsShownByTheRefreshThreadAlone) {
    BoundStatic window;
    ASSERT_TRUE(window.Hwnd());
    ::UpdateWindow(window.Hwnd());
    // Without a running refresh, new text asks for no repaint.
    window.Control().SetText(L"first");
    EXPECT_FALSE(HasUpdate(window.Hwnd()));

    window.StartRefresh();
    window.Control().SetText(L"second");
    // The refresh thread invalidates the control; nothing else does.
    EXPECT_TRUE(WaitForUpdate(window.Hwnd()));
    ::UpdateWindow(window.Hwnd());
    EXPECT_FALSE(HasUpdate(window.Hwnd()));
    EXPECT_EQ(window.Control().GetText(), L"second");
    EXPECT_TRUE(StopEndsEveryThread(window));
}

}  // namespace
