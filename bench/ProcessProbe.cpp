// process_probe: watches a program of ours from outside, as its user would feel it. Prints "name=value"
// lines.
//   process_probe startup RUNS EXE_A EXE_B      start each RUNS times, alternating, and time process start to
//                                               its first visible top-level window; memory and objects then
//   process_probe watch PID SECONDS [PING_MS]   sample handles, GDI and USER objects, working set and CPU
//                                               every second; with PING_MS, send WM_NULL to its first visible
//                                               top-level window that often and time each answer
//   process_probe close PID ITEM                post WM_CLOSE, as the system does when the user closes
//                                               it, to the window that owns the dialog holding item ITEM
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

LONGLONG Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}
double Ms(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}
double FileTimeSeconds(const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

struct FindState {
    DWORD pid;
    HWND found;
};
BOOL CALLBACK FindVisible(HWND window, LPARAM context) {
    auto& state = *reinterpret_cast<FindState*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    RECT rect{};
    if (pid == state.pid && IsWindowVisible(window) && GetWindowRect(window, &rect) &&
        rect.right > rect.left) {
        state.found = window;
        return FALSE;
    }
    return TRUE;
}
HWND VisibleWindowOf(DWORD pid) {
    FindState state{pid, nullptr};
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

struct Objects {
    DWORD handles = 0, gdi = 0, user = 0;
    SIZE_T workingSet = 0, peakWorkingSet = 0, privateBytes = 0;
};
Objects Sample(HANDLE process) {
    Objects o;
    GetProcessHandleCount(process, &o.handles);
    o.gdi = GetGuiResources(process, GR_GDIOBJECTS);
    o.user = GetGuiResources(process, GR_USEROBJECTS);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        o.workingSet = memory.WorkingSetSize;
        o.peakWorkingSet = memory.PeakWorkingSetSize;
        o.privateBytes = memory.PrivateUsage;
    }
    return o;
}

std::wstring Widen(const char* text) {
    std::wstring wide;
    for (; *text; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

struct StartResult {
    double ms = -1;
    Objects objects;
};

// Starts the program from its own folder and waits (at most 60 s) for its first visible top-level window.
StartResult StartOnce(const std::wstring& exe) {
    StartResult result;
    std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/"));
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const LONGLONG start = Now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        std::printf("error=start_failed exe=\"%ls\" code=%lu\n", exe.c_str(), GetLastError());
        return result;
    }
    const LONGLONG limit = start + static_cast<LONGLONG>(60000.0 / Ms(1));
    while (Now() < limit) {
        if (VisibleWindowOf(process.dwProcessId) != nullptr) {
            result.ms = Ms(Now() - start);
            break;
        }
        if (WaitForSingleObject(process.hProcess, 2) == WAIT_OBJECT_0) break;
    }
    Sleep(1000);  // settled: what the window costs once it is drawn
    result.objects = Sample(process.hProcess);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Startup(int runs, const std::wstring& a, const std::wstring& b) {
    std::vector<double> msA, msB, peakA, peakB;
    Objects lastA, lastB;
    StartOnce(a);  // warm the prefix's caches for both before counting
    StartOnce(b);
    for (int i = 0; i < runs; ++i) {
        const StartResult ra = StartOnce(a);
        const StartResult rb = StartOnce(b);
        std::printf("run=%d a_ms=%.1f b_ms=%.1f\n", i, ra.ms, rb.ms);
        if (ra.ms >= 0) msA.push_back(ra.ms), peakA.push_back(ra.objects.peakWorkingSet / 1048576.0);
        if (rb.ms >= 0) msB.push_back(rb.ms), peakB.push_back(rb.objects.peakWorkingSet / 1048576.0);
        lastA = ra.objects;
        lastB = rb.objects;
    }
    const double ma = Median(msA), mb = Median(msB);
    std::printf("startup.a_median_ms=%.1f\nstartup.b_median_ms=%.1f\nstartup.ratio_b_over_a=%.3f\n", ma, mb,
                ma > 0 ? mb / ma : -1.0);
    std::printf(
        "memory.a_peak_working_set_mb=%.2f\nmemory.b_peak_working_set_mb=%.2f\nmemory.b_minus_a_mb=%.2f\n",
        Median(peakA), Median(peakB), Median(peakB) - Median(peakA));
    std::printf("objects.a handles=%lu gdi=%lu user=%lu\nobjects.b handles=%lu gdi=%lu user=%lu\n",
                lastA.handles, lastA.gdi, lastA.user, lastB.handles, lastB.gdi, lastB.user);
    return msA.size() == static_cast<size_t>(runs) && msB.size() == static_cast<size_t>(runs) ? 0 : 1;
}

double ProcessCpuSeconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}

// Per thread: processor time and, where the system counts them, cycles.
std::map<DWORD, std::pair<double, ULONG64>> ThreadTimes(DWORD pid) {
    std::map<DWORD, std::pair<double, ULONG64>> times;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return times;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != pid) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        if (thread == nullptr) continue;
        FILETIME created, exited, kernel, user;
        double seconds = 0;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user))
            seconds = FileTimeSeconds(kernel) + FileTimeSeconds(user);
        ULONG64 cycles = 0;
        QueryThreadCycleTime(thread, &cycles);
        times[entry.th32ThreadID] = {seconds, cycles};
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return times;
}

int Watch(DWORD pid, int seconds, int pingMs) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) {
        std::printf("error=open_failed pid=%lu\n", pid);
        return 2;
    }
    const auto threadsBefore = ThreadTimes(pid);
    const double cpuBefore = ProcessCpuSeconds(process);
    const LONGLONG start = Now();
    std::vector<double> answers;
    int slow = 0, unanswered = 0;
    LONGLONG nextSample = start;
    const LONGLONG end = start + static_cast<LONGLONG>(seconds * 1000.0 / Ms(1));
    SIZE_T peak = 0;
    while (Now() < end && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        if (Now() >= nextSample) {
            const Objects o = Sample(process);
            peak = std::max(peak, o.peakWorkingSet);
            std::printf("sample t=%.0f handles=%lu gdi=%lu user=%lu ws_mb=%.2f private_mb=%.2f\n",
                        Ms(Now() - start) / 1000.0, o.handles, o.gdi, o.user, o.workingSet / 1048576.0,
                        o.privateBytes / 1048576.0);
            nextSample += static_cast<LONGLONG>(1000.0 / Ms(1));
        }
        if (pingMs > 0) {
            if (HWND window = VisibleWindowOf(pid)) {
                DWORD_PTR ignored = 0;
                const LONGLONG sent = Now();
                if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored)) {
                    const double ms = Ms(Now() - sent);
                    answers.push_back(ms);
                    if (ms > 50) ++slow;
                } else {
                    ++unanswered;
                }
            }
            Sleep(static_cast<DWORD>(pingMs));
        } else {
            Sleep(200);
        }
    }
    const double elapsed = Ms(Now() - start) / 1000.0;
    const double cpu = ProcessCpuSeconds(process) - cpuBefore;
    std::printf("watch.seconds=%.1f\nwatch.cpu_percent_of_one_core=%.3f\nwatch.peak_working_set_mb=%.2f\n",
                elapsed, 100.0 * cpu / elapsed, peak / 1048576.0);
    for (const auto& [id, now] : ThreadTimes(pid)) {
        const auto before = threadsBefore.find(id);
        const double cpuBeforeThread = before != threadsBefore.end() ? before->second.first : 0;
        const ULONG64 cyclesBefore = before != threadsBefore.end() ? before->second.second : 0;
        std::printf("thread id=%lu cpu_ms=%.1f cycles=%llu\n", id, (now.first - cpuBeforeThread) * 1000.0,
                    static_cast<unsigned long long>(now.second - cyclesBefore));
    }
    if (pingMs > 0) {
        std::sort(answers.begin(), answers.end());
        std::printf(
            "ping.answers=%zu\nping.unanswered=%d\nping.over_50ms=%d\nping.median_ms=%.2f\nping.max_ms=%."
            "2f\n",
            answers.size(), unanswered, slow, answers.empty() ? -1.0 : answers[answers.size() / 2],
            answers.empty() ? -1.0 : answers.back());
    }
    CloseHandle(process);
    return 0;
}

struct ItemSearch {
    DWORD pid;
    int item;
    HWND found;
};
BOOL CALLBACK FindItem(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<ItemSearch*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search.pid && GetDlgItem(window, search.item) != nullptr) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The content panel never ends itself; its frame (owner or parent) is what the user closes.
int CloseOwner(DWORD pid, int item) {
    ItemSearch search{pid, item, nullptr};
    EnumWindows(FindItem, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::printf("error=not-found\n");
        return 1;
    }
    HWND target = GetWindow(search.found, GW_OWNER);
    if (target == nullptr) target = GetParent(search.found);
    if (target == nullptr) target = search.found;
    PostMessageW(target, WM_CLOSE, 0, 0);
    std::printf("closed=%p dialog=%p\n", static_cast<void*>(target), static_cast<void*>(search.found));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc >= 5 && std::strcmp(argv[1], "startup") == 0)
        return Startup(std::atoi(argv[2]), Widen(argv[3]), Widen(argv[4]));
    if (argc >= 4 && std::strcmp(argv[1], "watch") == 0)
        return Watch(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]),
                     argc >= 5 ? std::atoi(argv[4]) : 0);
    if (argc >= 4 && std::strcmp(argv[1], "close") == 0)
        return CloseOwner(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]));
    std::fprintf(
        stderr,
        "usage: process_probe startup RUNS EXE_A EXE_B | watch PID SECONDS [PING_MS] | close PID ITEM\n");
    return 2;
}
