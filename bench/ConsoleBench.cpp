// console_bench: figures of the repair console library against the fake servicing tools. Prints one
// "name=value" line per figure and exits non-zero when a correctness check fails (lost, reordered or late
// output, a leaked handle or process); the timings themselves are only printed.
//   console_bench [latency N] [burst MB] [cycles N]      (default: latency 200 burst 10 cycles 1000)
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "libs/CorvaneSfcRepair/CorvaneSfcRepair.h"
#include "tests/libs/CFakeTools.h"

namespace {

// Counted up by Fail, which only the measuring code on the main thread calls, not the callbacks,
// so a plain int is enough. Any value above zero turns the exit code into 1.
int g_failures = 0;

void Figure(const char* name, double value, const char* unit) {
    std::printf("%s=%.3f %s\n", name, value, unit);
}

void Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    ++g_failures;
}

// Both sides become double before the division, so parts of a second survive: 5,000,000 ticks at
// 10,000,000 per second give 0.5.
double Seconds(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

LONGLONG Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Our own processor time (user + kernel) in seconds.
double OwnCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME& t) {
        // A FILETIME counts units of 100 ns in two 32-bit halves, so 1e7 of them make one second.
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return value(kernel) + value(user);
}

int CountProcesses(const wchar_t* image) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) { return -1; }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, image) == 0) { ++count; }
    }
    CloseHandle(snapshot);
    return count;
}

// Open handles of this process. Where GetProcessHandleCount reports nothing (Wine), the handle values up to
// 64 K are tried one by one: each that still has handle information is open.
DWORD HandleCount() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) { return count; }
    for (ULONG_PTR value = 4; value < 65536; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) { ++count; }
    }
    return count;
}

bool Send(uint32_t console, const char* command) {
    // The length passed includes the closing zero: "sfc /scannow" has 12 characters and goes out
    // as 13.
    return sfc_Repair_CmdSend(console, command, static_cast<int>(std::strlen(command)) + 1) != 0;
}

bool WaitFor(const std::atomic<bool>& flag, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!flag.load()) {
        if (GetTickCount64() > end) { return false; }
        Sleep(5);
    }
    return true;
}

// --- latency: each "stamp=<counter>" line against the counter when its piece reaches the callback

struct LatencyState {
    std::mutex mutex;
    // The unfinished end of the output, kept until a later piece brings its newline.
    std::string pending;
    std::vector<double> latenciesMs;
    // Atomic because the main thread polls it without taking the mutex.
    std::atomic<bool> done{false};
    int expected = 0;
};

int __cdecl LatencyCallback(const char* data, int length, void* context) {
    const LONGLONG arrived = Now();
    auto& state = *static_cast<LatencyState*>(context);
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.append(data, static_cast<size_t>(length));
    size_t end;
    while ((end = state.pending.find('\n')) != std::string::npos) {
        const std::string line = state.pending.substr(0, end);
        state.pending.erase(0, end + 1);
        const size_t at = line.find("stamp=");
        if (at == std::string::npos) { continue; }
        const LONGLONG written = _strtoi64(line.c_str() + at + 6, nullptr, 10);
        state.latenciesMs.push_back(Seconds(arrived - written) * 1000.0);
    }
    if (static_cast<int>(state.latenciesMs.size()) >= state.expected) { state.done = true; }
    return 1;
}

void MeasureLatency(int count) {
    std::string script = "[dism]\n";
    for (int i = 0; i < count; ++i) { script += "stamp\nwait 20\n"; }
    script += "exit 0\n";
    CScenarioFile scenario(script);
    LatencyState state;
    state.expected = count;
    const uint32_t console = sfc_Repair_Open();
    sfc_Repair_DataCallBack_Log(console, &LatencyCallback, &state);
    Send(console, "dism /Online /Cleanup-image /RestoreHealth");
    if (!WaitFor(state.done, 60000 + 100u * count)) { Fail("latency: not every stamp arrived"); }
    sfc_Repair_Close(console);

    std::vector<double> values = state.latenciesMs;
    if (values.empty()) { return; }
    std::sort(values.begin(), values.end());
    Figure("console.latency.samples", static_cast<double>(values.size()), "");
    Figure("console.latency.median", values[values.size() / 2], "ms");
    Figure("console.latency.p99", values[std::min(values.size() - 1, values.size() * 99 / 100)], "ms");
    Figure("console.latency.max", values.back(), "ms");
}

// --- burst: byte k of the stream is k % 251; every byte must arrive, in order

struct BurstState {
    std::atomic<long long> bytes{0};
    std::atomic<long long> firstWrong{-1};
    std::atomic<int> pieces{0};
};

int __cdecl BurstCallback(const char* data, int length, void* context) {
    auto& state = *static_cast<BurstState*>(context);
    long long k = state.bytes.load();
    for (int i = 0; i < length; ++i, ++k) {
        if (static_cast<unsigned char>(data[i]) != k % 251 && state.firstWrong.load() < 0) {
            state.firstWrong = k;
        }
    }
    state.bytes = k;
    ++state.pieces;
    return 1;
}

void MeasureBurst(int megabytes) {
    const long long total = static_cast<long long>(megabytes) * 1024 * 1024;
    CScenarioFile scenario("[sfc]\nstream " + std::to_string(total) + " 4096\nexit 0\n");
    BurstState state;
    const uint32_t console = sfc_Repair_Open();
    sfc_Repair_DataCallBack_Log(console, &BurstCallback, &state);
    const double cpuBefore = OwnCpuSeconds();
    const LONGLONG start = Now();
    Send(console, "sfc /scannow");
    const ULONGLONG end = GetTickCount64() + 300000;
    while (state.bytes.load() < total && GetTickCount64() < end) { Sleep(5); }
    const double seconds = Seconds(Now() - start);
    const double cpu = OwnCpuSeconds() - cpuBefore;
    Sleep(200);  // anything beyond the total would show up now
    sfc_Repair_Close(console);

    Figure("console.burst.bytes_in", static_cast<double>(total), "B");
    Figure("console.burst.bytes_out", static_cast<double>(state.bytes.load()), "B");
    Figure("console.burst.pieces", state.pieces.load(), "");
    Figure("console.burst.seconds", seconds, "s");
    Figure("console.burst.rate", static_cast<double>(state.bytes.load()) / seconds / 1048576.0, "MB/s");
    Figure("console.burst.cpu_of_receiver", cpu, "s");
    if (state.bytes.load() != total) { Fail("burst: bytes out differ from bytes in"); }
    if (state.firstWrong.load() >= 0) { Fail("burst: a byte arrived out of order or changed"); }
}

// --- cycles: open, send, close while output streams; nothing may arrive after Close returns

struct CycleState {
    std::atomic<bool> closed{false};
    std::atomic<bool> seen{false};
    std::atomic<int> late{0};
};

int __cdecl CycleCallback(const char*, int, void* context) {
    auto& state = *static_cast<CycleState*>(context);
    if (state.closed.load()) { ++state.late; }
    state.seen = true;
    return 1;
}

void RunCycles(int count) {
    CScenarioFile scenario("[ping]\nstream 1000000000 512\nexit 0\n");
    std::vector<std::unique_ptr<CycleState>> states;  // kept: a late callback must find its object
    std::mt19937 random(1213);
    const int processesBefore = CountProcesses(L"ping.exe");
    DWORD handlesAfterWarmUp = 0;
    int withOutput = 0;
    const LONGLONG start = Now();
    for (int i = 0; i < count; ++i) {
        states.push_back(std::make_unique<CycleState>());
        CycleState& state = *states.back();
        const uint32_t console = sfc_Repair_Open();
        if (console == 0) {
            Fail("cycles: open failed");
            break;
        }
        sfc_Repair_DataCallBack_Log(console, &CycleCallback, &state);
        Send(console, "ping -4 example.test");
        // Mostly close with output in flight; sometimes at once, before the command has printed.
        if (random() % 4 != 0) {
            WaitFor(state.seen, 5000);
            Sleep(random() % 10);
        }
        withOutput += state.seen.load() ? 1 : 0;
        sfc_Repair_Close(console);
        state.closed = true;
        if (i == 9) { handlesAfterWarmUp = HandleCount(); }
    }
    const double seconds = Seconds(Now() - start);
    Sleep(500);
    int late = 0;
    for (const auto& state : states) { late += state->late.load(); }
    const ULONGLONG end = GetTickCount64() + 5000;
    int processesAfter = CountProcesses(L"ping.exe");
    while (processesAfter > processesBefore && GetTickCount64() < end) {
        Sleep(100);
        processesAfter = CountProcesses(L"ping.exe");
    }
    const DWORD handlesAfter = HandleCount();

    Figure("console.cycles.count", count, "");
    Figure("console.cycles.with_output_in_flight", withOutput, "");
    Figure("console.cycles.seconds", seconds, "s");
    Figure("console.cycles.late_callbacks", late, "");
    Figure("console.cycles.handles_after_10", handlesAfterWarmUp, "");
    Figure("console.cycles.handles_at_end", handlesAfter, "");
    Figure("console.cycles.leftover_processes", processesAfter - processesBefore, "");
    if (late != 0) { Fail("cycles: a callback ran after Close returned"); }
    // A leak grows with the cycles; a few handles of the runtime's own may come and go.
    if (count > 10 && handlesAfter > handlesAfterWarmUp + 8) { Fail("cycles: handles grew"); }
    if (processesAfter > processesBefore) { Fail("cycles: a process of a closed console is still running"); }
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    int latency = 200, burst = 10, cycles = 1000;
    if (argc > 1) { latency = burst = cycles = 0; }
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "latency") == 0) { latency = value; }
        if (std::strcmp(argv[i], "burst") == 0) { burst = value; }
        if (std::strcmp(argv[i], "cycles") == 0) { cycles = value; }
    }
    if (latency > 0) { MeasureLatency(latency); }
    if (burst > 0) { MeasureBurst(burst); }
    if (cycles > 0) { RunCycles(cycles); }
    std::printf("console_bench: %s\n", g_failures == 0 ? "all checks passed" : "checks FAILED");
    return g_failures == 0 ? 0 : 1;
}
