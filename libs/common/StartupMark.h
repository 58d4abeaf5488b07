#pragma once
// StartupMark: notes that a step of a program's start-up has ended, with the performance counter, in a build
// made for timing the steps (REZAZAZU_STARTUP_MARKS, configured only by bench/startup-steps.sh). In every
// other build it is nothing at all. The programs that note steps (the tool, the bare dialog and the probe
// that starts them) append to one file in the temporary folder; the counter is the same for every process.
#ifdef REZAZAZU_STARTUP_MARKS
#include <windows.h>

#include <cstdio>

inline void StartupMark(const char* step) {
    static std::FILE* const file = [] {
        wchar_t path[MAX_PATH + 32] = {};
        const DWORD length = ::GetTempPathW(MAX_PATH, path);
        if (length == 0 || length >= MAX_PATH) { return static_cast<std::FILE*>(nullptr); }
        ::lstrcatW(path, L"rezazazu-startup-marks.txt");
        return _wfopen(path, L"ab");
    }();
    if (file == nullptr) { return; }
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    std::fprintf(file, "%lld %lu %s\n", static_cast<long long>(now.QuadPart), ::GetCurrentProcessId(), step);
    std::fflush(file);
}
#else
inline void StartupMark(const char*) {}
#endif
