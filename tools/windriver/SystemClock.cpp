/*
 * Reads the milliseconds since system start and blocks the calling thread.
 */
#include "tools/windriver/SystemClock.h"

#include <windows.h>

namespace windriver {

uint64_t SystemClock::NowMs() { return ::GetTickCount64(); }

void SystemClock::SleepMs(uint32_t ms) { ::Sleep(ms); }

}  // namespace windriver
