/*
 * Supplies wall-clock seconds and pauses that return false once a stop is requested.
 */
#include "repair/CMonitorClock.h"

#include <ctime>

bool CMonitorClock::Pause(uint32_t milliseconds) { return !m_monitor.WaitForStop(milliseconds); }

int64_t CMonitorClock::Now() { return static_cast<int64_t>(std::time(nullptr)); }
