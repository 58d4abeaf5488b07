#pragma once
// SystemClock: the real clock (tick count and Sleep) behind the driver's waits.
#include "tools/windriver/Clock.h"

namespace windriver {

class SystemClock : public IClock {
public:
    uint64_t NowMs() override;
    void SleepMs(uint32_t ms) override;
};

}  // namespace windriver
