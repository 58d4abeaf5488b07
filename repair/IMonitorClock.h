#pragma once
// IMonitorClock: the passing of time as the monitor thread sees it. CMonitorClock is the real one; tests run
// hours of monitor steps in milliseconds with a clock of their own.
#include <cstdint>

class IMonitorClock {
public:
    virtual ~IMonitorClock() = default;

    // Pauses the monitor for the given time. Returns false as soon as the monitor was asked to stop, so the
    // monitor can end on its own instead of being ended forcibly.
    virtual bool Pause(uint32_t milliseconds) = 0;
    // The current time in seconds since 1 January 1970 UTC.
    virtual int64_t Now() = 0;
};
