#pragma once
// Screenshot: saves a PNG of a screen rectangle by running the bench's Linux screenshot script from
// inside Wine (Wine starts Unix programs, but cannot wait for them: the script reports through a file).
#include <windows.h>

#include <cstdint>
#include <string>

#include "tools/windriver/Clock.h"

namespace windriver {

class Screenshot {
public:
    explicit Screenshot(IClock& clock) : m_clock(clock) {}

    // `outPath` may be a Windows or a Unix path. False with `error` set when no PNG was written.
    bool Take(const RECT& rect, const std::wstring& outPath, uint32_t timeoutMs, std::string& error);

    // The Unix path of a Windows path under Wine (Unix paths stay as they are); empty outside Wine.
    static std::string UnixPath(const std::wstring& path);
    // The Windows path of a Unix path under Wine; empty outside Wine.
    static std::wstring DosPath(const std::string& unixPath);

private:
    IClock& m_clock;
};

}  // namespace windriver
