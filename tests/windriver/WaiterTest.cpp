#include "tools/windriver/Waiter.h"

#include <gtest/gtest.h>

#include <vector>

using windriver::IClock;
using windriver::Waiter;

namespace {

// Time passes only when the waiter sleeps.
class FakeClock : public IClock {
public:
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
    uint64_t now = 1000;
    std::vector<uint32_t> sleeps;
};

TEST(Waiter, ReturnsAsSoonAsTheConditionHolds) {
    FakeClock clock;
    int checks = 0;
    EXPECT_TRUE(Waiter(clock, 20).Until([&] { return ++checks == 4; }, 5000));
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(clock.now, 1060u);
}

TEST(Waiter, GivesUpAtTheDeadlineAfterALastCheck) {
    FakeClock clock;
    std::vector<uint64_t> checkedAt;
    EXPECT_FALSE(Waiter(clock, 30).Until(
        [&] {
            checkedAt.push_back(clock.now);
            return false;
        },
        100));
    // The last sleep is cut to the deadline, and the condition is looked at once more there.
    EXPECT_EQ(clock.sleeps, (std::vector<uint32_t>{30, 30, 30, 10}));
    EXPECT_EQ(checkedAt.back(), 1100u);
}

TEST(Waiter, StateReachedAtTheDeadlineCounts) {
    FakeClock clock;
    EXPECT_TRUE(Waiter(clock, 30).Until([&] { return clock.now >= 1100; }, 100));
}

TEST(Waiter, ZeroTimeoutChecksOnceWithoutSleeping) {
    FakeClock clock;
    int checks = 0;
    EXPECT_FALSE(Waiter(clock).Until(
        [&] {
            ++checks;
            return false;
        },
        0));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(clock.sleeps.empty());
}

}  // namespace
