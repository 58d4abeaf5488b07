#pragma once
// IClock: the time source of the driver's waits, so tests can run a wait without time passing.
#include <cstdint>

namespace windriver {

class IClock {
public:
    virtual ~IClock() = default;
    virtual uint64_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

}  // namespace windriver
