#include "libs/CorvaneSfcRepair/CCpuSampler.h"

#include <winternl.h>

#include <vector>

#include "libs/common/Trace.h"

namespace {

using NtQuerySystemInformationFn = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

// Per-thread times as the system process list lays them out; the first three fields are kernel, user and
// creation time.
struct ThreadTimeFields {
    LARGE_INTEGER kernelTime;
    LARGE_INTEGER userTime;
    LARGE_INTEGER createTime;
};

DWORD ProcessorCount() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

}  // namespace

bool CCpuSampler::Take(const std::wstring& imageName, Times& times) {
    static auto query = reinterpret_cast<NtQuerySystemInformationFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) {
        trace::Write(L"console library: NtQuerySystemInformation not found, no processor load");
        return false;
    }
    std::vector<unsigned char> buffer(256 * 1024);
    NTSTATUS status = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        status = query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status != kInfoLengthMismatch) { break; }
        buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 64 * 1024));
    }
    if (status < 0) {
        trace::Write(L"console library: process list not read, status ", status);
        return false;
    }
    size_t offset = 0;
    for (;;) {
        auto* process = reinterpret_cast<SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        const UNICODE_STRING& name = process->ImageName;
        if (name.Buffer && name.Length > 0 &&
            CompareStringOrdinal(name.Buffer, name.Length / sizeof(wchar_t), imageName.c_str(),
                                 static_cast<int>(imageName.size()), TRUE) == CSTR_EQUAL) {
            ULONGLONG total = process->KernelTime.QuadPart + process->UserTime.QuadPart;
            // Some systems leave the process totals empty; the thread entries that follow carry them.
            if (total == 0) {
                auto* thread = reinterpret_cast<const SYSTEM_THREAD_INFORMATION*>(process + 1);
                for (ULONG i = 0; i < process->NumberOfThreads; ++i) {
                    const auto* t = reinterpret_cast<const ThreadTimeFields*>(&thread[i]);
                    total += t->kernelTime.QuadPart + t->userTime.QuadPart;
                }
            }
            times[{reinterpret_cast<ULONG_PTR>(process->UniqueProcessId), process->CreateTime.QuadPart}] =
                total;
        }
        if (process->NextEntryOffset == 0) { break; }
        offset += process->NextEntryOffset;
        if (offset >= buffer.size()) { break; }
    }
    return true;
}

double CCpuSampler::Sample(const std::wstring& imageName, DWORD intervalMs) {
    if (imageName.empty()) { return 0.0; }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    Times before, after;
    QueryPerformanceCounter(&start);
    if (!Take(imageName, before)) { return 0.0; }
    Sleep(intervalMs);
    if (!Take(imageName, after)) { return 0.0; }
    QueryPerformanceCounter(&end);

    ULONGLONG used = 0;
    for (const auto& [key, time] : after) {
        auto it = before.find(key);
        // A process that started during the interval used all its time within it.
        ULONGLONG earlier = it == before.end() ? 0 : it->second;
        if (time > earlier) { used += time - earlier; }
    }
    double elapsed100ns = static_cast<double>(end.QuadPart - start.QuadPart) * 1e7 / frequency.QuadPart;
    if (elapsed100ns <= 0 || used == 0) { return 0.0; }
    double share = static_cast<double>(used) / (elapsed100ns * ProcessorCount());
    return share > 1.0 ? 1.0 : share;
}
