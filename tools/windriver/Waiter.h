#pragma once
// Waiter: polls a condition until it holds or a time-out passes; every wait of the driver goes through it.
#include <cstdint>
#include <functional>

#include "tools/windriver/Clock.h"

namespace windriver {

class Waiter {
public:
    explicit Waiter(IClock& clock, uint32_t pollMs = 20) : m_clock(clock), m_pollMs(pollMs ? pollMs : 1) {}

    // True as soon as the condition holds. The condition is checked once more at the deadline, so a
    // time-out of 0 is a single check and a state reached during the last sleep is not missed.
    bool Until(const std::function<bool()>& condition, uint32_t timeoutMs);

private:
    IClock& m_clock;
    uint32_t m_pollMs;
};

}  // namespace windriver
