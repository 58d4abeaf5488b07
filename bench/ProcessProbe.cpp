// process_probe: watches a program of ours from outside, as its user would feel it. Prints "name=value"
// lines.
//   process_probe startup RUNS EXE_A EXE_B      start each RUNS times, alternating, and time process start to
//                                               its first visible top-level window; memory and objects then
//   process_probe watch PID SECONDS [PING_MS [SAMPLE_S]]
//                                               sample handles, GDI and USER objects, windows, working set
//                                               and CPU every SAMPLE_S seconds (1); with PING_MS > 0, send
//                                               WM_NULL to its first visible top-level window that often and
//                                               time each answer
// Where the system does not answer for another process (Wine: GetGuiResources is a stub, the handle count
// is 0), handles come from the system process list and GDI objects from object_counter.dll, loaded into
// the program and asked on a thread of its own.
//   process_probe memory PID                    working set, heaps in use and private committed memory as
//                                               the program's Windows side sees them
//   process_probe close PID ITEM                post WM_CLOSE, as the system does when the user closes
//                                               it, to the window that owns the dialog holding item ITEM
#include <windows.h>
#include <winternl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "libs/common/StartupMark.h"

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

struct WindowSearch {
    DWORD pid;
    const std::function<bool(HWND)>& match;
    HWND found;
};
// A named CALLBACK function: on i686 a lambda does not convert to the stdcall WNDENUMPROC.
BOOL CALLBACK FindMatching(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.pid || !search.match(window)) { return TRUE; }
    search.found = window;
    return FALSE;
}
// The first top-level window of process `pid` for which `match` holds; null when there is none.
HWND FindWindowOf(DWORD pid, const std::function<bool(HWND)>& match) {
    WindowSearch search{pid, match, nullptr};
    EnumWindows(FindMatching, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
HWND VisibleWindowOf(DWORD pid) {
    return FindWindowOf(pid, [](HWND window) {
        RECT rect{};
        return IsWindowVisible(window) && GetWindowRect(window, &rect) && rect.right > rect.left;
    });
}
// The dialog of process `pid` that holds the control `item`.
HWND DialogWithItem(DWORD pid, int item) {
    return FindWindowOf(pid, [item](HWND window) { return GetDlgItem(window, item) != nullptr; });
}

// The handle count of pid from the system's process list.
DWORD ListedHandleCount(DWORD pid) {
    using QueryFn = NTSTATUS(WINAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
    static const auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) { return 0; }
    std::vector<BYTE> buffer(1 << 20);
    ULONG needed = 0;
    while (query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) != 0) {
        if (buffer.size() >= (64u << 20)) { return 0; }
        buffer.resize(buffer.size() * 2);
    }
    for (size_t offset = 0;;) {
        const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        if (static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(entry->UniqueProcessId)) == pid) {
            return entry->HandleCount;
        }
        if (entry->NextEntryOffset == 0) { return 0; }
        offset += entry->NextEntryOffset;
    }
}

struct WindowCount {
    DWORD pid;
    DWORD count;
};
BOOL CALLBACK CountChild(HWND, LPARAM context) {
    ++reinterpret_cast<WindowCount*>(context)->count;
    return TRUE;
}
BOOL CALLBACK CountTopLevel(HWND window, LPARAM context) {
    auto& counted = *reinterpret_cast<WindowCount*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == counted.pid) {
        ++counted.count;
        EnumChildWindows(window, CountChild, context);
    }
    return TRUE;
}
// Every window of the process, top-level and child.
DWORD WindowsOf(DWORD pid) {
    WindowCount counted{pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&counted));
    return counted.count;
}

// object_counter.dll inside the watched program.
class RemoteGdiCounter {
public:
    ~RemoteGdiCounter() {
        if (m_process) { CloseHandle(m_process); }
    }
    bool Attach(DWORD pid) {
        m_process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION | PROCESS_VM_WRITE |
                                    PROCESS_VM_READ | PROCESS_QUERY_INFORMATION | SYNCHRONIZE,
                                FALSE, pid);
        if (m_process == nullptr) { return false; }
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring dll(path, length);
        dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"object_counter.dll";
        HMODULE local = LoadLibraryW(dll.c_str());
        if (local == nullptr) { return false; }
        m_local = local;
        if (GetProcAddress(local, "CountGdiObjects") == nullptr) { return false; }
        // The module is loaded in the program by a thread of its own that runs LoadLibraryW.
        const size_t bytes = (dll.size() + 1) * sizeof(wchar_t);
        void* remotePath = VirtualAllocEx(m_process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
        if (remotePath == nullptr ||
            !WriteProcessMemory(m_process, remotePath, dll.c_str(), bytes, nullptr)) {
            return false;
        }
        const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        if (!RunRemote(loadLibrary, remotePath)) { return false; }
        VirtualFreeEx(m_process, remotePath, 0, MEM_RELEASE);
        // By its full path: another copy of the module (an earlier probe's) may be loaded there as well.
        m_remoteBase = RemoteModuleBase(pid, dll.c_str());
        return m_remoteBase != nullptr;
    }
    // The program's GDI objects, or 0 when not attached.
    DWORD Count() {
        const DWORD count = Call("CountGdiObjects");
        return count == MAXDWORD ? 0 : count;
    }
    // What an export of object_counter.dll answers inside the program; 0 when not attached.
    DWORD Call(const char* exportName) {
        if (m_remoteBase == nullptr) { return 0; }
        const auto local = reinterpret_cast<BYTE*>(GetProcAddress(m_local, exportName));
        if (local == nullptr) { return 0; }
        const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            m_remoteBase + (local - reinterpret_cast<BYTE*>(m_local)));
        DWORD result = 0;
        return RunRemote(routine, nullptr, &result) ? result : 0;
    }

private:
    bool RunRemote(LPTHREAD_START_ROUTINE routine, void* argument, DWORD* exitCode = nullptr) {
        HANDLE thread = CreateRemoteThread(m_process, nullptr, 0, routine, argument, 0, nullptr);
        if (thread == nullptr) { return false; }
        const bool done = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
        DWORD code = 0;
        if (done && exitCode != nullptr) { GetExitCodeThread(thread, &code); }
        if (exitCode != nullptr) { *exitCode = code; }
        CloseHandle(thread);
        return done;
    }
    static BYTE* RemoteModuleBase(DWORD pid, const wchar_t* path) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
        if (snapshot == INVALID_HANDLE_VALUE) { return nullptr; }
        MODULEENTRY32W entry{};
        entry.dwSize = sizeof entry;
        BYTE* base = nullptr;
        for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
            if (_wcsicmp(entry.szExePath, path) == 0) {
                base = entry.modBaseAddr;
                break;
            }
        }
        CloseHandle(snapshot);
        return base;
    }

    HANDLE m_process = nullptr;
    HMODULE m_local = nullptr;
    BYTE* m_remoteBase = nullptr;
};

struct Objects {
    DWORD handles = 0, gdi = 0, user = 0, windows = 0;
    SIZE_T workingSet = 0, peakWorkingSet = 0, privateBytes = 0;
};
Objects Sample(HANDLE process, RemoteGdiCounter* gdiCounter = nullptr) {
    Objects o;
    const DWORD pid = GetProcessId(process);
    GetProcessHandleCount(process, &o.handles);
    if (o.handles == 0) { o.handles = ListedHandleCount(pid); }
    o.gdi = GetGuiResources(process, GR_GDIOBJECTS);
    if (o.gdi == 0 && gdiCounter != nullptr) { o.gdi = gdiCounter->Count(); }
    o.user = GetGuiResources(process, GR_USEROBJECTS);
    o.windows = WindowsOf(pid);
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
    for (; *text; ++text) { wide += static_cast<wchar_t>(static_cast<unsigned char>(*text)); }
    return wide;
}

struct StartResult {
    double ms = -1;
    Objects objects;
};

// Starts the program from its own folder and waits (at most 60 s) for its first visible top-level window.
// `program` is the program's path, optionally followed by a blank and its arguments ("x.exe --fonts").
StartResult StartOnce(const std::wstring& program) {
    StartResult result;
    const size_t end = program.find(L".exe");
    const std::wstring exe = end == std::wstring::npos ? program : program.substr(0, end + 4);
    const std::wstring arguments = end == std::wstring::npos ? L"" : program.substr(end + 4);
    std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/"));
    std::wstring commandLine = L"\"" + exe + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The steps the programs note (a build with REZAZAZU_STARTUP_MARKS) count from here.
    const std::string name(exe.begin() + static_cast<std::ptrdiff_t>(exe.find_last_of(L"\\/") + 1),
                           exe.end());
    StartupMark(("probe started " + name).c_str());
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
            StartupMark("probe saw it visible");
            break;
        }
        if (WaitForSingleObject(process.hProcess, 2) == WAIT_OBJECT_0) { break; }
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
    if (values.empty()) { return -1; }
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
        if (ra.ms >= 0) { msA.push_back(ra.ms), peakA.push_back(ra.objects.peakWorkingSet / 1048576.0); }
        if (rb.ms >= 0) { msB.push_back(rb.ms), peakB.push_back(rb.objects.peakWorkingSet / 1048576.0); }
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
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) { return 0; }
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}

// The name a thread gave itself (SetThreadDescription), where the system keeps one.
std::wstring ThreadName(HANDLE thread) {
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    static const auto get = reinterpret_cast<GetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    PWSTR name = nullptr;
    if (get == nullptr || FAILED(get(thread, &name)) || name == nullptr) { return L"-"; }
    std::wstring copy = *name ? name : L"-";
    LocalFree(name);
    return copy;
}

struct ThreadSample {
    double seconds = 0;
    ULONG64 cycles = 0;
    std::wstring name;
};

// Per thread: processor time, name and, where the system counts them, cycles.
std::map<DWORD, ThreadSample> ThreadTimes(DWORD pid) {
    std::map<DWORD, ThreadSample> times;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) { return times; }
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != pid) { continue; }
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        if (thread == nullptr) { continue; }
        ThreadSample sample;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
            sample.seconds = FileTimeSeconds(kernel) + FileTimeSeconds(user);
        }
        QueryThreadCycleTime(thread, &sample.cycles);
        sample.name = ThreadName(thread);
        times[entry.th32ThreadID] = sample;
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return times;
}

int Watch(DWORD pid, int seconds, int pingMs, int sampleSeconds) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) {
        std::printf("error=open_failed pid=%lu\n", pid);
        return 2;
    }
    RemoteGdiCounter gdiCounter;
    const bool gdiCounted = GetGuiResources(process, GR_GDIOBJECTS) == 0 && gdiCounter.Attach(pid);
    std::printf("watch.gdi_source=%s\n", gdiCounted ? "object_counter" : "GetGuiResources");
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
            const Objects o = Sample(process, gdiCounted ? &gdiCounter : nullptr);
            peak = std::max(peak, o.peakWorkingSet);
            std::printf("sample t=%.0f handles=%lu gdi=%lu user=%lu windows=%lu ws_mb=%.2f private_mb=%.2f\n",
                        Ms(Now() - start) / 1000.0, o.handles, o.gdi, o.user, o.windows,
                        o.workingSet / 1048576.0, o.privateBytes / 1048576.0);
            nextSample += static_cast<LONGLONG>(sampleSeconds * 1000.0 / Ms(1));
        }
        if (pingMs > 0) {
            if (HWND window = VisibleWindowOf(pid)) {
                DWORD_PTR ignored = 0;
                const LONGLONG sent = Now();
                if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored)) {
                    const double ms = Ms(Now() - sent);
                    answers.push_back(ms);
                    if (ms > 50) { ++slow; }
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
        const double cpuBeforeThread = before != threadsBefore.end() ? before->second.seconds : 0;
        const ULONG64 cyclesBefore = before != threadsBefore.end() ? before->second.cycles : 0;
        std::printf("thread id=%lu name=%ls cpu_ms=%.1f cycles=%llu\n", id, now.name.c_str(),
                    (now.seconds - cpuBeforeThread) * 1000.0,
                    static_cast<unsigned long long>(now.cycles - cyclesBefore));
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

// Where the program's memory is, as its Windows side sees it: working set, heaps in use, private committed.
int Memory(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    RemoteGdiCounter counter;
    if (process == nullptr || !counter.Attach(pid)) {
        std::printf("error=open_failed pid=%lu\n", pid);
        if (process) { CloseHandle(process); }
        return 2;
    }
    const Objects o = Sample(process, &counter);
    std::printf(
        "memory.working_set_mb=%.2f\nmemory.peak_working_set_mb=%.2f\nmemory.heap_busy_mb=%.2f\n"
        "memory.private_committed_mb=%.2f\nmemory.gdi_objects=%lu\nmemory.windows=%lu\n",
        o.workingSet / 1048576.0, o.peakWorkingSet / 1048576.0, counter.Call("HeapBusyKilobytes") / 1024.0,
        counter.Call("PrivateCommittedKilobytes") / 1024.0, o.gdi, o.windows);
    CloseHandle(process);
    return 0;
}

// The content panel never ends itself; its frame (owner or parent) is what the user closes.
int CloseOwner(DWORD pid, int item) {
    const HWND dialog = DialogWithItem(pid, item);
    if (dialog == nullptr) {
        std::printf("error=not-found\n");
        return 1;
    }
    HWND target = GetWindow(dialog, GW_OWNER);
    if (target == nullptr) { target = GetParent(dialog); }
    if (target == nullptr) { target = dialog; }
    PostMessageW(target, WM_CLOSE, 0, 0);
    std::printf("closed=%p dialog=%p\n", static_cast<void*>(target), static_cast<void*>(dialog));
    return 0;
}

// The time of one full paint of the dialog holding `item` and of every control on it: everything is
// invalidated with erase, and RedrawWindow with RDW_UPDATENOW sends the paint messages and returns only once
// each window has painted. A WM_NULL round trip, timed beside it, is what reaching the program costs.
int Paint(DWORD pid, int item, int runs) {
    const HWND dialog = DialogWithItem(pid, item);
    if (dialog == nullptr) {
        std::printf("error=not-found\n");
        return 1;
    }
    std::vector<double> paints, trips;
    for (int i = 0; i < runs; ++i) {
        DWORD_PTR answer = 0;
        LONGLONG start = Now();
        SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
        trips.push_back(Ms(Now() - start));
        start = Now();
        RedrawWindow(dialog, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
        paints.push_back(Ms(Now() - start));
        Sleep(20);
    }
    const auto [low, high] = std::minmax_element(paints.begin(), paints.end());
    std::printf(
        "paint.runs=%d\npaint.median_ms=%.2f\npaint.min_ms=%.2f\npaint.max_ms=%.2f\nnull.median_ms=%.2f\n",
        runs, Median(paints), *low, *high, Median(trips));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc >= 5 && std::strcmp(argv[1], "startup") == 0) {
        return Startup(std::atoi(argv[2]), Widen(argv[3]), Widen(argv[4]));
    }
    if (argc >= 4 && std::strcmp(argv[1], "watch") == 0) {
        return Watch(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]),
                     argc >= 5 ? std::atoi(argv[4]) : 0, argc >= 6 ? std::max(1, std::atoi(argv[5])) : 1);
    }
    if (argc >= 3 && std::strcmp(argv[1], "memory") == 0) {
        return Memory(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)));
    }
    if (argc >= 4 && std::strcmp(argv[1], "close") == 0) {
        return CloseOwner(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]));
    }
    if (argc >= 5 && std::strcmp(argv[1], "paint") == 0) {
        return Paint(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]),
                     std::max(1, std::atoi(argv[4])));
    }
    std::fprintf(stderr,
                 "usage: process_probe startup RUNS EXE_A EXE_B | watch PID SECONDS [PING_MS [SAMPLE_S]] | "
                 "memory PID | close PID ITEM | paint PID ITEM RUNS\n");
    return 2;
}
