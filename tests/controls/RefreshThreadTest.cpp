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
        if (m_hwnd) m_static->SubclassWindow(m_hwnd);
    }
    ~BoundStatic() { Destroy(); }
    BoundStatic(const BoundStatic&) = delete;
    BoundStatic& operator=(const BoundStatic&) = delete;

    void Destroy() {
        if (m_hwnd && ::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
    }
    HWND Hwnd() const { return m_hwnd; }
    CDrawStateInfoStatic& Control() { return *m_static; }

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
        if (::GetTickCount64() > end) return false;
        ::Sleep(20);
    }
    return true;
}

class RefreshThreads : public testing::Test {
protected:
    void SetUp() override {
        // Threads of an earlier test end at their next wake-up; each test starts with none alive.
        ASSERT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
    }
};

TEST_F(RefreshThreads, OneStopRefreshEndsTheThreadsOfEveryInstance) {
    BoundStatic a, b, c;
    ASSERT_TRUE(a.Hwnd() && b.Hwnd() && c.Hwnd());
    a.Control().StartRefresh();
    b.Control().StartRefresh();
    c.Control().StartRefresh();
    c.Control().StartRefresh();
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 4);
    // They keep running: every one of them invalidates its window.
    for (BoundStatic* s : {&a, &b, &c}) {
        ::ValidateRect(s->Hwnd(), nullptr);
        EXPECT_TRUE(WaitForUpdate(s->Hwnd()));
    }
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 4);

    b.Control().StopRefresh();
    EXPECT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
}

TEST_F(RefreshThreads, StoppedThreadsStayEndedWhenTheNextInstanceStartsItsOwn) {
    auto first = std::make_unique<BoundStatic>();
    ASSERT_TRUE(first->Hwnd());
    first->Control().StartRefresh();
    first->Control().StartRefresh();
    first->Control().StopRefresh();
    // Made and started before the stopped threads have woken up.
    BoundStatic next;
    ASSERT_TRUE(next.Hwnd());
    EXPECT_FALSE(CDrawStateInfoStatic::IsRefreshStopped());
    next.Control().StartRefresh();

    EXPECT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 1; }));
    // The stale threads no longer touch the first window; the new one keeps refreshing its own.
    ::ValidateRect(first->Hwnd(), nullptr);
    ::ValidateRect(next.Hwnd(), nullptr);
    EXPECT_TRUE(WaitForUpdate(next.Hwnd()));
    EXPECT_FALSE(HasUpdate(first->Hwnd()));
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 1);

    next.Control().StopRefresh();
    EXPECT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
}

TEST_F(RefreshThreads, AThreadWhoseControlIsDestroyedEndsWithoutStopRefresh) {
    auto window = std::make_unique<BoundStatic>();
    ASSERT_TRUE(window->Hwnd());
    window->Control().StartRefresh();
    EXPECT_EQ(CDrawStateInfoStatic::LiveRefreshThreads(), 1);
    window.reset();  // window destroyed, control object freed, no StopRefresh
    EXPECT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
    EXPECT_FALSE(CDrawStateInfoStatic::IsRefreshStopped());
}

TEST_F(RefreshThreads, SetTextIsShownByTheRefreshThreadAlone) {
    BoundStatic window;
    ASSERT_TRUE(window.Hwnd());
    ::UpdateWindow(window.Hwnd());
    // Without a running refresh, new text asks for no repaint.
    window.Control().SetText(L"first");
    EXPECT_FALSE(HasUpdate(window.Hwnd()));

    window.Control().StartRefresh();
    window.Control().SetText(L"second");
    // The refresh thread invalidates the control; nothing else does.
    EXPECT_TRUE(WaitForUpdate(window.Hwnd()));
    ::UpdateWindow(window.Hwnd());
    EXPECT_FALSE(HasUpdate(window.Hwnd()));
    EXPECT_EQ(window.Control().GetText(), L"second");
    window.Control().StopRefresh();
    EXPECT_TRUE(WaitUntil([] { return CDrawStateInfoStatic::LiveRefreshThreads() == 0; }));
}

}  // namespace
