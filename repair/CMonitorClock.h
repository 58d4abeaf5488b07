#pragma once
// CMonitorClock: real time for the monitor thread; its pauses wait on the monitor's stop event.
#include "repair/CEventThread.h"
#include "repair/IMonitorClock.h"

class CMonitorClock : public IMonitorClock {
public:
    explicit CMonitorClock(const CEventThread& monitor) : m_monitor(monitor) {}

    bool Pause(uint32_t milliseconds) override;
    int64_t Now() override;

private:
    const CEventThread& m_monitor;
};
