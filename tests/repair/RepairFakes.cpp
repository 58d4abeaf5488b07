#include "tests/repair/RepairFakes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ostream>
#include <utility>

namespace repair_test {

// Widens char by char without decoding, so only ASCII comes out right.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string Gbk(const std::wstring& text) {
    // The first call only measures. The length is passed explicitly, so no terminating NUL is
    // counted: two Chinese characters give 4 bytes.
    const int size = ::WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

void PrintTo(const LogEntry& entry, std::ostream* os) {
    std::string narrow;
    for (wchar_t c : entry.text) { narrow += c < 128 ? static_cast<char>(c) : '?'; }
    *os << "{" << entry.ms << " ms, \"" << narrow << "\"}";
}

// ---------------------------------------------------------------- EventLog

void EventLog::Add(const std::wstring& text) {
    // Read before the lock is taken, so the time source does not run under m_mutex. Entries stand
    // in the order in which threads got the lock. Without a source the time is 0.
    const int64_t now = m_now ? m_now() : 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back({now, text});
}

std::vector<LogEntry> EventLog::Entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

std::vector<std::wstring> EventLog::Texts() const {
    std::vector<std::wstring> texts;
    // Entries() locks and returns a copy. Taking m_mutex here as well would deadlock, as it is not
    // recursive.
    for (const LogEntry& entry : Entries()) { texts.push_back(entry.text); }
    return texts;
}

std::vector<LogEntry> EventLog::Since(size_t index) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An index equal to the size is normal: a test notes Size() and asks later what was added.
    // With 5 entries, Since(3) gives the last two and Since(5) none.
    if (index >= m_entries.size()) { return {}; }
    return std::vector<LogEntry>(m_entries.begin() + static_cast<std::ptrdiff_t>(index), m_entries.end());
}

size_t EventLog::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

size_t EventLog::Count(const std::wstring& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [&](const LogEntry& entry) { return entry.text == text; }));
}

// ---------------------------------------------------------------- VirtualClock

VirtualClock::VirtualClock(EventLog& log) : m_log(log), m_driver(std::this_thread::get_id()) {}

bool VirtualClock::Pause(uint32_t milliseconds) {
    // The driver is the thread that constructed the clock, so the clock must be created on the
    // thread that will drive it.
    if (std::this_thread::get_id() != m_driver) {
        {
            // Set under the mutex that WaitForParkedMonitor waits with, so the wake-up cannot fall
            // between its check and its wait.
            std::lock_guard<std::mutex> lock(m_parkMutex);
            m_monitorParked = true;
        }
        m_parked.notify_all();
        if (m_monitor != nullptr) { m_monitor->WaitForStop(INFINITE); }
        return false;
    }
    m_pauses.push_back(milliseconds);
    const int64_t target = m_now + milliseconds;
    for (;;) {
        // Looked up afresh each round, because an action may schedule another that is due within
        // this same pause. From 1000, Pause(500) with actions at 1200 and 1600 runs the first with
        // the time at 1200, ends at 1500 and leaves the second waiting.
        auto next = m_scheduled.begin();
        if (next == m_scheduled.end() || next->first > target) { break; }
        m_now = std::max(m_now, next->first);
        // Moved out and erased before it is called, so the action is free to change the schedule.
        // The max above keeps time from going back for an action scheduled in the past.
        std::function<void()> action = std::move(next->second);
        m_scheduled.erase(next);
        action();
    }
    m_now = target;
    return true;
}

void VirtualClock::After(int64_t afterMs, std::function<void()> action) {
    // A multimap keeps equal times in the order of insertion, and CmdSend relies on this.
    m_scheduled.emplace(m_now + afterMs, std::move(action));
}

bool VirtualClock::WaitForParkedMonitor() {
    std::unique_lock<std::mutex> lock(m_parkMutex);
    // The flag is not cleared again, so once a monitor has parked, later calls return at once.
    // False means that 20 seconds passed.
    return m_parked.wait_for(lock, std::chrono::seconds(20), [this] { return m_monitorParked; });
}

// ---------------------------------------------------------------- FakeConsole

uint32_t FakeConsole::Open() {
    m_log.Add(L"open");
    return openResult;
}

bool FakeConsole::SetOutputCallback(uint32_t, ConsoleOutputCallback callback, void* context) {
    m_log.Add(L"callback");
    m_callback = callback;
    m_context = context;
    return true;
}

bool FakeConsole::CmdSend(uint32_t, const char* command, int lengthWithNul) {
    const std::string text(command);
    m_log.Add(L"send " + Widen(text));
    sentLengths.push_back(lengthWithNul);
    // A refused send is still logged, but leaves the earlier command alive and its pending output
    // valid.
    if (!sendResult) { return false; }
    // As the library does: a new command ends the one before.
    const int generation = ++m_generation;
    m_commandAlive = true;
    // The loop does not stop at the first match: scripts with overlapping starts all apply. A
    // command that matches none stays alive until EndCommand, a clear or the next send.
    for (const auto& [start, script] : m_scripts) {
        if (text.rfind(start, 0) != 0) { continue; }
        // Pieces at 0, 500 and 900 end the process at 900. No pieces give -1, which ends it before
        // CmdSend returns. An explicit endsAfterMs replaces either.
        int64_t endsAfterMs = script.pieces.empty() ? -1 : script.pieces.back().afterMs;
        if (script.endsAfterMs != kEndsWithLastPiece) { endsAfterMs = script.endsAfterMs; }
        for (const Piece& piece : script.pieces) {
            // A negative delay: the output arrives before CmdSend returns, as a fast output thread may do.
            if (piece.afterMs < 0 || m_clock == nullptr) {
                Deliver(piece.bytes);
            } else {
                // The generation is captured by value, so output of a command since replaced or
                // cleared is dropped when its time comes.
                m_clock->After(piece.afterMs, [this, bytes = piece.bytes, generation] {
                    if (generation == m_generation) { Deliver(bytes); }
                });
            }
        }
        if (endsAfterMs < 0) {
            m_commandAlive = false;
        } else if (endsAfterMs != kRunsOn && m_clock != nullptr) {
            // Scheduled after the pieces, so at an equal time the last piece arrives while the
            // process still counts as alive.
            m_clock->After(endsAfterMs, [this, generation] {
                if (generation == m_generation) { m_commandAlive = false; }
            });
        }
    }
    return true;
}

bool FakeConsole::CmdClear(uint32_t) {
    m_log.Add(L"clear");
    // The exchange empties the hook before calling it, so it serves one clear only. It runs before
    // the generation changes, while the old command is still current.
    if (duringClear) { std::exchange(duringClear, nullptr)(); }
    ++m_generation;
    m_commandAlive = false;
    return true;
}

bool FakeConsole::Wow64DisableWow64Fs(uint32_t) {
    m_log.Add(L"wow64 off");
    return wow64Result;
}

bool FakeConsole::Wow64RevertWow64Fs(uint32_t) {
    m_log.Add(L"wow64 revert");
    return true;
}

uint8_t FakeConsole::GetProcessState(uint32_t) {
    m_log.Add(L"state?");
    return m_commandAlive ? processState : 0;
}

double FakeConsole::GetProcessCpuInfo(uint32_t, const wchar_t* imageName) {
    m_log.Add(std::wstring(L"cpu ") + imageName);
    if (cpuReadings.empty()) { return 0.0; }
    const double reading = cpuReadings.front();
    cpuReadings.pop_front();
    return reading;
}

bool FakeConsole::GetSystemName(uint32_t, char* buffer, int bufferSize) {
    m_log.Add(L"name?");
    // Cuts the name to leave room for the NUL: a buffer of 8 receives 7 characters. bufferSize
    // must be at least 1.
    const size_t length = std::min(systemName.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, systemName.data(), length);
    buffer[length] = '\0';
    return true;
}

bool FakeConsole::Close(uint32_t) {
    m_log.Add(L"close");
    return true;
}

int FakeConsole::Deliver(const std::string& bytes) {
    return Deliver(bytes.data(), static_cast<int>(bytes.size()));
}

int FakeConsole::Deliver(const char* bytes, int length) {
    if (m_callback == nullptr) { return 0; }
    return m_callback(bytes, length, m_context);
}

// ---------------------------------------------------------------- FakePresenter

class FakePresenter::OverlayWindow : public IExecuteOverlay {
public:
    // The record is shared with the presenter, so a test can still read it after the window is
    // gone. The presenter itself is held by reference and must outlive the window.
    OverlayWindow(FakePresenter& owner, std::shared_ptr<OverlayRecord> record)
        : m_owner(owner), m_record(record) {}
    ~OverlayWindow() override { m_owner.m_log.Add(L"overlay released"); }

    void RunOverlay() override {
        m_owner.m_log.Add(L"overlay run");
        std::function<void()> during;
        {
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            m_record->ran = true;
            m_record->runThread = std::this_thread::get_id();
            m_record->closedBeforeRun = m_record->closed;
            // An overlay closed before it ran returns here, leaving duringOverlay in place for the
            // next one.
            if (m_record->closed) { return; }
            during = std::exchange(m_owner.duringOverlay, nullptr);
        }
        // Called without the mutex, because the hook may call CloseOverlay, which takes it.
        if (during) { during(); }
        if (!m_owner.blocking) { return; }
        std::unique_lock<std::mutex> lock(m_owner.m_mutex);
        // The overlays share one condition variable, so each checks its own record. A close made
        // during the hook is already recorded, and the wait ends at once.
        m_owner.m_closed.wait(lock, [this] { return m_record->closed; });
    }

    void CloseOverlay() override {
        m_owner.m_log.Add(L"overlay close");
        {
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            // Only the first close names its thread; repeated closes leave it unchanged.
            if (!m_record->closed) { m_record->closeThread = std::this_thread::get_id(); }
            m_record->closed = true;
        }
        m_owner.m_closed.notify_all();
    }

private:
    FakePresenter& m_owner;
    std::shared_ptr<OverlayRecord> m_record;
};

void FakePresenter::ShowPrompt(float scale, const std::wstring& text, int kind) {
    std::function<void(const std::wstring&)> during;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_promptsEnded) {
            m_log.Add(L"prompt skipped " + text);
            return;
        }
        m_log.Add(L"prompt " + text);
        m_prompts.push_back({scale, text, kind, std::this_thread::get_id()});
        // Copied, not taken out as duringOverlay is, so it runs for every prompt shown. It is
        // called after the lock is released, so it may use the presenter.
        during = duringPrompt;
    }
    if (during) { during(text); }
}

void FakePresenter::EndPrompts() {
    m_log.Add(L"prompts ended");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_promptsEnded = true;
}

std::unique_ptr<IExecuteOverlay> FakePresenter::CreateOverlay() {
    m_log.Add(L"overlay new");
    auto record = std::make_shared<OverlayRecord>();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Numbers start at 1 while Overlay() counts from 0: Overlay(0) has number 1.
        record->number = static_cast<int>(m_overlays.size()) + 1;
        m_overlays.push_back(record);
    }
    return std::make_unique<OverlayWindow>(*this, record);
}

std::vector<FakePresenter::PromptRecord> FakePresenter::Prompts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_prompts;
}

std::shared_ptr<FakePresenter::OverlayRecord> FakePresenter::Overlay(size_t index) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return index < m_overlays.size() ? m_overlays[index] : nullptr;
}

size_t FakePresenter::OverlayCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_overlays.size();
}

// ---------------------------------------------------------------- feedback, button

void FakeFeedback::CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                      const wchar_t* timeText, const wchar_t* deviceText) {
    m_log.Add(std::wstring(L"feedback ") + toolId + L" " + version + L" " + std::to_wstring(answerKind) +
              L" " + timeText + L" " + deviceText);
}

void FakeLocalButton::EnableLocal(bool enable) {
    // The hook runs while Enabled() still gives the old state and before the log line is written.
    if (beforeChange) { beforeChange(enable); }
    m_enabled = enable;
    m_log.Add(enable ? L"LOCAL on" : L"LOCAL off");
}

}  // namespace repair_test
