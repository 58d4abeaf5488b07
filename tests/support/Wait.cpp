/*
 * Runs the driver's Waiter on the system clock, made anew for each call, so waits share no state.
 */
#include "tests/support/Wait.h"

#include "tools/windriver/SystemClock.h"
#include "tools/windriver/Waiter.h"

namespace test_support {

bool WaitUntil(const std::function<bool()>& condition, uint32_t timeoutMs, uint32_t pollMs) {
    windriver::SystemClock clock;
    return windriver::Waiter(clock, pollMs).Until(condition, timeoutMs);
}

}  // namespace test_support
