// The refresh loop of the state-info static, step by step with a scripted port: no time passes, no window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/CDrawStateInfoStatic.h"

namespace {

// Records what the loop does as "w<ms>" and "i"; `onWait` runs inside each wait, as the other threads would.
class ScriptedPort : public CDrawStateInfoStatic::RefreshPort {
public:
    void Wait(DWORD ms) override {
        log += "w" + std::to_string(ms) + " ";
        ++waits;
        if (onWait) { onWait(waits); }
    }
    bool WindowExists() override { return windowExists; }
    void InvalidateWindow() override { log += "i "; }

    std::string log;
    int waits = 0;
    bool windowExists = true;
    std::function<void(int)> onWait;
};

class RefreshLoop : public testing::Test {
protected:
    // Runs the loop of the current generation against the port; what the port saw.
    static std::string Run(ScriptedPort& port) {
        CDrawStateInfoStatic::RunRefreshLoop(port, CDrawStateInfoStatic::RefreshGeneration());
        return port.log;
    }

    // Runs the loop with `stopper` asking it to stop during the given wait; what the port saw.
    static std::string RunStoppedDuring(int wait, CDrawStateInfoStatic& stopper) {
        ScriptedPort port;
        port.onWait = [&](int waits) {
            if (waits == wait) { stopper.StopRefresh(); }
        };
        return Run(port);
    }

    // A fresh instance clears the stop flag, as the overlay's static does when it is made.
    std::unique_ptr<CDrawStateInfoStatic> m_static = std::make_unique<CDrawStateInfoStatic>();
};

TEST_F(RefreshLoop, WaitsFirstThenInvalidatesEveryPeriodUntilStopped) {
    EXPECT_EQ(RunStoppedDuring(4, *m_static), "w500 i w600 i w600 i w600 ");
    EXPECT_TRUE(CDrawStateInfoStatic::IsRefreshStopped());
}

TEST_F(RefreshLoop, AStopFromAnyInstanceEndsIt) {
    CDrawStateInfoStatic other;
    EXPECT_EQ(RunStoppedDuring(2, other), "w500 i w600 ");
}

TEST_F(RefreshLoop, ANewerInstanceClearingTheFlagDoesNotReviveAStoppedLoop) {
    std::unique_ptr<CDrawStateInfoStatic> newer;
    ScriptedPort port;
    port.onWait = [&](int waits) {
        if (waits != 1) { return; }
        // The owner stops while the thread sleeps; the next overlay's static is made before it wakes up.
        m_static->StopRefresh();
        newer = std::make_unique<CDrawStateInfoStatic>();
        EXPECT_FALSE(CDrawStateInfoStatic::IsRefreshStopped());
    };
    EXPECT_EQ(Run(port), "w500 ");
}

TEST_F(RefreshLoop, StartedAfterAStopWithoutANewInstanceItEndsAtOnce) {
    m_static->StopRefresh();
    ScriptedPort port;
    EXPECT_EQ(Run(port), "w500 ");
}

TEST_F(RefreshLoop, StartedForTheNextInstanceAfterAStopItRuns) {
    m_static->StopRefresh();
    CDrawStateInfoStatic next;
    EXPECT_EQ(RunStoppedDuring(3, next), "w500 i w600 i w600 ");
}

TEST_F(RefreshLoop, EndsOnceItsWindowIsGoneWithoutAStop) {
    ScriptedPort port;
    port.onWait = [&](int waits) {
        if (waits == 2) { port.windowExists = false; }
    };
    EXPECT_EQ(Run(port), "w500 i w600 ");
    EXPECT_FALSE(CDrawStateInfoStatic::IsRefreshStopped());
}

}  // namespace
