// The shared progress state and its one lock.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "repair/CProgressState.h"
#include "tests/repair/RepairFakes.h"

namespace {

// CProgressState is built locally here, so the zero percent and empty texts are those of a fresh
// object and do not depend on what other tests left in the shared instance.
TEST(ProgressState, TextsAndPercent) {
    CProgressState state;
    EXPECT_EQ(state.Percent(), 0);
    EXPECT_EQ(state.ProgressText(), L"");
    EXPECT_EQ(state.StatusText(), L"");
    state.SetPercent(42);
    state.SetProgressText(L"42%");
    state.SetStatusText(L"正在进行联网修复,请稍等");
    EXPECT_EQ(state.Percent(), 42);
    EXPECT_EQ(state.ProgressText(), L"42%");
    EXPECT_EQ(state.StatusText(), L"正在进行联网修复,请稍等");
    // An overlong text is cut rather than refused: 500 characters go in and kStatusTextCapacity -
    // 1 come out.
    state.SetStatusText(std::wstring(500, L'x'));
    EXPECT_EQ(state.StatusText(), std::wstring(CProgressState::kStatusTextCapacity - 1, L'x'));
    EXPECT_EQ(&CProgressState::Instance(), &CProgressState::Instance());
}

struct Holder {
    CProgressState* state;
    HANDLE holding;
};

DWORD WINAPI HoldLockForever(LPVOID parameter) {
    auto* holder = static_cast<Holder*>(parameter);
    // Taken before the event is set, so the event proves that the lock is held. The endless sleep
    // keeps the guard's destructor from running.
    const auto guard = holder->state->LockTexts();
    ::SetEvent(holder->holding);
    ::Sleep(INFINITE);
    return 0;
}

// A writer ended forcibly while it holds the lock blocks no reader or writer afterwards.
TEST(ProgressState, LockSurvivesOwnerEndedForcibly) {
    CProgressState state;
    state.SetStatusText(L"before");
    Holder holder{&state, ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = ::CreateThread(nullptr, 0, &HoldLockForever, &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(::WaitForSingleObject(holder.holding, 20000), WAIT_OBJECT_0);
    ::TerminateThread(thread, 1);
    ::WaitForSingleObject(thread, 20000);

    std::atomic<bool> done{false};
    std::wstring read;
    // The calls run on their own thread so that a lock left behind fails the test after a bounded
    // wait instead of hanging it.
    std::thread reader([&] {
        state.SetStatusText(L"after");
        read = state.StatusText();
        done = true;
    });
    const bool finished = test_support::WaitUntil([&] { return done.load(); }, repair_test::kRepairWaitMs,
                                                  repair_test::kRepairPollMs);
    // Join or detach must come before the ASSERT, which returns from the test: destroying a
    // joinable std::thread ends the process.
    if (finished) {
        reader.join();
    } else {
        reader.detach();
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(read, L"after");
    ::CloseHandle(thread);
    ::CloseHandle(holder.holding);
}

}  // namespace
