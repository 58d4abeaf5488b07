/*
 * Polls a condition up to a deadline, cutting the last sleep to the time left: 50 ms at 20 ms
 * polls sleeps 20, 20, then 10.
 */
#include "tools/windriver/Waiter.h"

#include <algorithm>

namespace windriver {

bool Waiter::Until(const std::function<bool()>& condition, uint32_t timeoutMs) {
    const uint64_t deadline = m_clock.NowMs() + timeoutMs;
    for (;;) {
        if (condition()) { return true; }
        const uint64_t now = m_clock.NowMs();
        if (now >= deadline) { return false; }
        m_clock.SleepMs(static_cast<uint32_t>(std::min<uint64_t>(m_pollMs, deadline - now)));
    }
}

}  // namespace windriver
