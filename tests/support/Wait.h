#pragma once
// WaitUntil: how every test program waits for a window, a thread or a file, through the test driver's waiter.
#include <cstdint>
#include <functional>

namespace test_support {

// Generous: only a broken program waits this long.
inline constexpr uint32_t kWaitMs = 10000;

// Polls the condition every `pollMs` until it holds or `timeoutMs` has passed; true when it held. It is
// checked once more at the deadline, so a state reached during the last pause is not missed.
bool WaitUntil(const std::function<bool()>& condition, uint32_t timeoutMs = kWaitMs, uint32_t pollMs = 10);

}  // namespace test_support
