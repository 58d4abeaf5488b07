#pragma once
// Measures how much of the whole machine the processes of one image name use over a short interval.
#include <windows.h>

#include <map>
#include <string>
#include <utility>

class CCpuSampler {
public:
    // Share of all processors (0 to 1) used by processes named `imageName` during `intervalMs`;
    // 0 when none runs or the system cannot be asked.
    static double Sample(const std::wstring& imageName, DWORD intervalMs);

private:
    // CPU time (100 ns units) per process, keyed by process id and creation time.
    using Times = std::map<std::pair<ULONG_PTR, LONGLONG>, ULONGLONG>;
    static bool Take(const std::wstring& imageName, Times& times);
};
