#pragma once
// Test doubles of everything the repair controller talks to, writing one shared, time-stamped log.
#include <windows.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "repair/CEventThread.h"
#include "repair/IFeedbackSender.h"
#include "repair/ILocalButton.h"
#include "repair/IMonitorClock.h"
#include "repair/IRepairConsole.h"
#include "repair/IRepairPresenter.h"
#include "tests/support/Wait.h"

namespace repair_test {

std::wstring Widen(const std::string& ascii);
// The text in code page 936, as the Chinese servicing tools print it.
std::string Gbk(const std::wstring& text);

// One line of what happened, at a virtual time in milliseconds.
struct LogEntry {
    int64_t ms;
    std::wstring text;
    bool operator==(const LogEntry&) const = default;
};
void PrintTo(const LogEntry& entry, std::ostream* os);

class EventLog {
public:
    void SetTimeSource(std::function<int64_t()> now) { m_now = std::move(now); }
    void Add(const std::wstring& text);
    std::vector<LogEntry> Entries() const;
    std::vector<std::wstring> Texts() const;
    // Entries from the given index on, and the index after the last one.
    std::vector<LogEntry> Since(size_t index) const;
    size_t Size() const;
    size_t Count(const std::wstring& text) const;

private:
    mutable std::mutex m_mutex;
    std::function<int64_t()> m_now;
    std::vector<LogEntry> m_entries;
};

// Virtual time for the thread that drives the test; its pauses pass at once and run what was scheduled for
// that time. Any other thread that pauses (a started monitor thread) parks until the monitor is stopped, so
// the test alone decides when monitor steps happen.
class VirtualClock : public IMonitorClock {
public:
    explicit VirtualClock(EventLog& log);

    void AttachMonitor(const CEventThread& monitor) { m_monitor = &monitor; }
    bool Pause(uint32_t milliseconds) override;
    int64_t Now() override { return kEpochSeconds + m_now / 1000; }

    // Runs action on the driving thread when virtual time reaches NowMs() + afterMs.
    void After(int64_t afterMs, std::function<void()> action);
    int64_t NowMs() const { return m_now; }
    // Waits until a started monitor thread has parked in a pause.
    bool WaitForParkedMonitor();
    std::vector<uint32_t> Pauses() const { return m_pauses; }
    void ClearPauses() { m_pauses.clear(); }

    static constexpr int64_t kEpochSeconds = 1700000000;

private:
    EventLog& m_log;
    std::thread::id m_driver;
    const CEventThread* m_monitor = nullptr;
    int64_t m_now = 0;
    std::multimap<int64_t, std::function<void()>> m_scheduled;
    std::vector<uint32_t> m_pauses;
    std::mutex m_parkMutex;
    std::condition_variable m_parked;
    bool m_monitorParked = false;
};

// The repair console, scripted: what each command prints and when, process state, CPU readings, system name.
class FakeConsole : public IRepairConsole {
public:
    FakeConsole(EventLog& log, VirtualClock* clock) : m_log(log), m_clock(clock) {}

    uint32_t Open() override;
    bool SetOutputCallback(uint32_t console, ConsoleOutputCallback callback, void* context) override;
    bool CmdSend(uint32_t console, const char* command, int lengthWithNul) override;
    bool CmdClear(uint32_t console) override;
    bool Wow64DisableWow64Fs(uint32_t console) override;
    bool Wow64RevertWow64Fs(uint32_t console) override;
    uint8_t GetProcessState(uint32_t console) override;
    double GetProcessCpuInfo(uint32_t console, const wchar_t* imageName) override;
    bool GetSystemName(uint32_t console, char* buffer, int bufferSize) override;
    bool Close(uint32_t console) override;

    // A piece of output through the registered callback, as the library's thread would hand it over; the
    // callback's answer, or 0 without one. The length may be one a broken caller gives (zero, negative).
    int Deliver(const std::string& bytes);
    int Deliver(const char* bytes, int length);

    // Output of a command that starts with the given text: pieces after the given virtual delays. The
    // command's process ends with its last piece (at once without pieces), at endsAfterMs, or never
    // (kRunsOn); sending another command or clearing the console ends it too.
    struct Piece {
        int64_t afterMs;
        std::string bytes;
    };
    static constexpr int64_t kEndsWithLastPiece = INT64_MIN;
    static constexpr int64_t kRunsOn = INT64_MAX;
    void Script(const std::string& commandStart, std::vector<Piece> pieces,
                int64_t endsAfterMs = kEndsWithLastPiece) {
        m_scripts[commandStart] = {std::move(pieces), endsAfterMs};
    }
    // The running command's process ends now (a command without a script runs until then).
    void EndCommand() { m_commandAlive = false; }
    bool CommandAlive() const { return m_commandAlive.load(); }

    uint32_t openResult = 7;
    bool wow64Result = true;
    bool sendResult = true;
    uint8_t processState = 1;  // the library's answer while the command's process is alive
    std::string systemName = "Microsoft Windows 10";
    std::deque<double> cpuReadings;  // taken one by one; 0 when empty
    std::vector<int> sentLengths;
    // Called in each clear, on the clearing thread: output that arrives while a run is being started.
    std::function<void()> duringClear;

private:
    EventLog& m_log;
    VirtualClock* m_clock;
    ConsoleOutputCallback m_callback = nullptr;
    void* m_context = nullptr;
    int m_generation = 0;  // CmdClear ends the running command: its pending output never arrives
    std::atomic<bool> m_commandAlive{false};
    struct CommandScript {
        std::vector<Piece> pieces;
        int64_t endsAfterMs;
    };
    std::map<std::string, CommandScript> m_scripts;
};

// The prompt and overlay windows. Prompts return at once; an overlay's RunOverlay returns at once unless
// blocking is set, in which case it waits (like a modal loop) until CloseOverlay. The close of an overlay
// is remembered, as the window side does it.
class FakePresenter : public IRepairPresenter {
public:
    struct OverlayRecord {
        int number = 0;
        bool ran = false;
        bool closed = false;
        bool closedBeforeRun = false;
        std::thread::id runThread;
        std::thread::id closeThread;
    };
    struct PromptRecord {
        float scale;
        std::wstring text;
        int kind;
        std::thread::id thread;
    };

    explicit FakePresenter(EventLog& log) : m_log(log) {}

    // Logs "prompt <text>", or "prompt skipped <text>" once EndPrompts has been called.
    void ShowPrompt(float scale, const std::wstring& text, int kind) override;
    void EndPrompts() override;
    std::unique_ptr<IExecuteOverlay> CreateOverlay() override;

    std::vector<PromptRecord> Prompts() const;
    std::shared_ptr<OverlayRecord> Overlay(size_t index) const;
    size_t OverlayCount() const;

    bool blocking = false;
    std::function<void()> duringOverlay;  // runs inside RunOverlay, as the modal loop would dispatch
    std::function<void(const std::wstring&)> duringPrompt;

private:
    class OverlayWindow;
    EventLog& m_log;
    mutable std::mutex m_mutex;
    std::condition_variable m_closed;
    std::vector<PromptRecord> m_prompts;
    std::vector<std::shared_ptr<OverlayRecord>> m_overlays;
    bool m_promptsEnded = false;
};

class FakeFeedback : public IFeedbackSender {
public:
    explicit FakeFeedback(EventLog& log) : m_log(log) {}
    void CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                            const wchar_t* timeText, const wchar_t* deviceText) override;

private:
    EventLog& m_log;
};

class FakeLocalButton : public ILocalButton {
public:
    explicit FakeLocalButton(EventLog& log) : m_log(log) {}
    void EnableLocal(bool enable) override;
    bool Enabled() const { return m_enabled.load(); }
    // Called with each request before it takes effect, on the asking thread: a test can let another thread
    // act between a thread's decision and its effect.
    std::function<void(bool enable)> beforeChange;

private:
    EventLog& m_log;
    std::atomic<bool> m_enabled{true};
};

// How the repair tests wait for their threads, through test_support::WaitUntil: a generous bound, never a
// measurement; and a short poll, because what they wait for follows its cause within milliseconds and the
// suite waits many times.
inline constexpr uint32_t kRepairWaitMs = 20000;
inline constexpr uint32_t kRepairPollMs = 2;

}  // namespace repair_test
