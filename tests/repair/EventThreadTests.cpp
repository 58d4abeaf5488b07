// CEventThread on real threads and events.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "repair/CEventThread.h"
#include "tests/repair/RepairFakes.h"

namespace {

struct Calls {
    std::atomic<int> count{0};
    std::atomic<int> returned{0};
    std::atomic<bool> goOn{true};
    CEventThread* thread = nullptr;
    // Set by the callbacks that signal they are inside.
    HANDLE entered = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);

    Calls() = default;
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;
    ~Calls() { ::CloseHandle(entered); }
};

bool Counting(void* context) {
    auto* calls = static_cast<Calls*>(context);
    ++calls->count;
    ::Sleep(1);
    ++calls->returned;
    // False ends the thread, true lets it call again.
    return calls->goOn;
}

// Signals that it is inside, then sleeps without looking at the stop event.
bool SleepingBlindly(void* context) {
    auto* calls = static_cast<Calls*>(context);
    ++calls->count;
    ::SetEvent(calls->entered);
    ::Sleep(60000);
    // Reached only if the thread survives the full minute of sleep, so 0 proves a forced end.
    ++calls->returned;
    return true;
}

// Waits for the stop request, then asks to go on: the thread must end anyway.
bool WaitingForStop(void* context) {
    auto* calls = static_cast<Calls*>(context);
    ++calls->count;
    ::SetEvent(calls->entered);
    // Returns early when Stop is called; the 30 seconds only bound a failing test.
    calls->thread->WaitForStop(30000);
    ++calls->returned;
    return true;
}

// Starts the thread on a callback that signals it is inside, and waits until it is.
void StartAndWaitUntilInside(CEventThread& thread, bool (*callback)(void*), Calls& calls) {
    calls.thread = &thread;
    ASSERT_TRUE(thread.Start(callback, &calls));
    ASSERT_TRUE(thread.SetRunning(true));
    ASSERT_EQ(::WaitForSingleObject(calls.entered, 20000), WAIT_OBJECT_0);
}

TEST(EventThread, NeverStarted) {
    CEventThread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.SetRunning(true));
    // Without a thread, both forms of Stop must simply return.
    thread.Stop(0);
    thread.Stop(100);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.WaitForStop(1));
}

TEST(EventThread, IdleUntilSetRunningThenCallsWithContext) {
    Calls calls;
    CEventThread thread;
    ASSERT_TRUE(thread.Start(&Counting, &calls));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start(&Counting, &calls));
    ::Sleep(50);
    EXPECT_EQ(calls.count, 0);

    ASSERT_TRUE(thread.SetRunning(true));
    ASSERT_TRUE(test_support::WaitUntil([&] { return calls.count >= 3; }, repair_test::kRepairWaitMs,
                                        repair_test::kRepairPollMs));
    ASSERT_TRUE(thread.SetRunning(false));
    const int afterReset = calls.count;
    ::Sleep(50);
    EXPECT_LE(calls.count, afterReset + 1);
    EXPECT_TRUE(thread.IsRunning());

    thread.Stop(5000);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(calls.count, calls.returned);
}

TEST(EventThread, CallbackEndingTheThreadThenRestart) {
    Calls calls;
    calls.goOn = false;
    CEventThread thread;
    ASSERT_TRUE(thread.Start(&Counting, &calls));
    ASSERT_TRUE(thread.SetRunning(true));
    ASSERT_TRUE(test_support::WaitUntil([&] { return !thread.IsRunning(); }, repair_test::kRepairWaitMs,
                                        repair_test::kRepairPollMs));
    EXPECT_EQ(calls.count, 1);
    EXPECT_FALSE(thread.SetRunning(true));
    thread.Stop(100);
    EXPECT_FALSE(thread.IsRunning());

    calls.goOn = true;
    ASSERT_TRUE(thread.Start(&Counting, &calls));
    ASSERT_TRUE(thread.SetRunning(true));
    ASSERT_TRUE(test_support::WaitUntil([&] { return calls.count >= 3; }, repair_test::kRepairWaitMs,
                                        repair_test::kRepairPollMs));
    thread.Stop(5000);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(EventThread, StopZeroWhileCallbackSleepsEndsItForcibly) {
    Calls calls;
    CEventThread thread;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilInside(thread, &SleepingBlindly, calls));

    const ULONGLONG before = ::GetTickCount64();
    thread.Stop(0);
    const ULONGLONG took = ::GetTickCount64() - before;
    EXPECT_GE(took, 40u);  // the pause after a forced end
    EXPECT_FALSE(thread.IsRunning());
    ::Sleep(50);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.returned, 0);
}

TEST(EventThread, StopAndRunBothSetEndsWithoutAnotherCall) {
    Calls calls;
    CEventThread thread;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilInside(thread, &WaitingForStop, calls));

    thread.Stop(30000);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.returned, 1);  // ended on its own, not cut off
}

TEST(EventThread, DestructorStopsRunningThread) {
    Calls calls;
    {
        CEventThread thread;
        ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilInside(thread, &WaitingForStop, calls));
    }
    EXPECT_EQ(calls.returned, 1);
    ::Sleep(50);
    EXPECT_EQ(calls.count, 1);
}

}  // namespace
