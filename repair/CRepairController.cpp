#include "repair/CRepairController.h"

#include <cstring>

#include "client/CSettings.h"
#include "client/DeviceText.h"
#include "res/AppInfo.h"
#include "repair/CMonitorClock.h"
#include "repair/ConsoleText.h"
#include "repair/RepairTexts.h"

namespace {
constexpr int kSystemNameBytes = 256;

// The system's Windows folder (not one a variable of the environment names), where sfc keeps CBS.log.
std::wstring SystemWindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"C:\\Windows";
    return std::wstring(folder, length);
}

bool LeavesFilesUnrepaired(SfcVerdict verdict) {
    return verdict == SfcVerdict::Unrepaired || verdict == SfcVerdict::NotPerformed;
}
}  // namespace

CRepairController::CRepairController(IRepairConsole& console, IRepairPresenter& presenter,
                                     IFeedbackSender& feedback, ILocalButton& localButton,
                                     IMonitorClock* clock, CProgressState* progress)
    : m_consoleApi(console),
      m_presenter(presenter),
      m_feedback(feedback),
      m_localButton(localButton),
      m_progress(progress != nullptr ? *progress : CProgressState::Instance()),
      m_pingHost(DefaultPingHost()),
      m_windowsFolder(SystemWindowsFolder()),
      m_clock(clock) {
    if (m_clock == nullptr) {
        m_ownClock = std::make_unique<CMonitorClock>(m_monitor);
        m_clock = m_ownClock.get();
    }
}

CRepairController::~CRepairController() {
    // The monitor works on this object: it must be gone before the members are.
    if (m_monitor.IsRunning()) StopMonitor();
}

// The settings hold the one built-in default; the controller asks them rather than compile it in again.
std::string CRepairController::DefaultPingHost() { return CSettings().PingHost(); }

// ---------------------------------------------------------------- panel

void CRepairController::StartUp(const std::string& pingHost) {
    m_pingHost = pingHost;
    m_localButton.EnableLocal(false);
    StartMonitor();
    m_console = m_consoleApi.Open();
    if (m_console == 0) return;
    m_consoleApi.SetOutputCallback(m_console, &CRepairController::ConsoleOutputCallback, this);
    m_phase = PhaseNetworkCheck;
    SendPing();
}

void CRepairController::Shutdown() {
    StopMonitor();
    const uint32_t console = m_console;
    if (console == 0) return;
    m_consoleApi.CmdClear(console);
    m_consoleApi.Wow64RevertWow64Fs(console);
    m_consoleApi.Close(console);
}

void CRepairController::OnBnClickedLocal() {
    // The overlay's modal loop can deliver a click while it is up; that run is not over.
    // Nor while a run goes on without its overlay (the hand-over after the success on Windows 7).
    if (m_closing || m_runActive || m_overlayOpen.exchange(true)) return;
    m_localButton.EnableLocal(false);

    // The new overlay object exists before anything of the run can ask it to close: an immediate refusal of
    // sfc on the output thread then closes this run's overlay as soon as its window appears.
    std::shared_ptr<IExecuteOverlay> overlay = m_presenter.CreateOverlay();
    std::shared_ptr<IExecuteOverlay> previous;
    {
        const auto guard = m_overlayLock.Lock();
        previous = std::exchange(m_executePrompt, overlay);
    }
    previous.reset();

    ClearConsole();
    // From zero, so that a percentage left by an earlier run does not hide an immediate refusal of sfc.
    PublishPercent(0);
    m_localResultGiven = false;
    m_networkResultGiven = false;
    m_runActive = true;
    m_localPass = 1;
    m_windows7Run = false;
    m_firstVerdict = SfcVerdict::None;
    m_sfcVerdict = SfcVerdict::None;
    {
        const std::lock_guard<std::mutex> guard(m_readerLock);
        m_sfcReader.Reset();
    }
    // Before the phase changes: the monitor judges nothing of this run until the command has been sent.
    m_localCommand = LocalCommandPending;
    m_localOutputBytes = 0;
    m_localLongPiece = false;
    m_commandEndSteps = 0;
    m_phase = PhaseLocalRepair;
    m_imageVersionSeen = false;
    m_processState = 0;
    m_localRunning = true;
    m_tick = 0;
    m_localPercent = 0;
    m_progress.SetStatusText(repair_text::kLocalStatus);
    const uint32_t console = m_console;
    const bool sent = console != 0 && m_consoleApi.Wow64DisableWow64Fs(console) &&
                      SendCommand(repair_text::kLocalRepairCommand);
    m_localCommand = sent ? LocalCommandSent : LocalCommandNotSent;

    if (overlay) overlay->RunOverlay();
    m_overlayOpen = false;
}

void CRepairController::EndForClose() {
    m_closing = true;
    // Claimed, so that neither a thread that finds a result from now on nor one about to show it opens a
    // prompt or sends a record for a run the user walked away from.
    m_localResultGiven = true;
    m_networkResultGiven = true;
    m_onlineResultGiven = true;
    m_presenter.EndPrompts();
    CloseExecutePrompt();
}

// ---------------------------------------------------------------- sequence

void CRepairController::StartMonitor() {
    m_monitor.Start(&CRepairController::MonitorStepCallback, this);
    m_monitor.SetRunning(true);
}

void CRepairController::StopMonitor() {
    // Nothing of the feedback library is cut off mid-call (a thread ended there could leave its locks held):
    // the record of a success is let through first, up to the library's own limit.
    const ULONGLONG until = ::GetTickCount64() + kFeedbackCallLimitMs;
    while (m_recordPending && ::GetTickCount64() < until) ::Sleep(10);
    m_monitor.Stop(kMonitorStopWaitMs);
}

void CRepairController::SendPing() {
    if (m_console == 0) return;
    std::string command(repair_text::kNetworkCheckCommand);
    command += m_pingHost;
    SendCommand(command);
}

void CRepairController::StartOnlineRepair() {
    m_progress.SetStatusText(repair_text::kOnlineStatus);
    m_progress.SetPercent(0);
    m_tick = 0;
    m_awaitingOnlineOutput = true;
    m_progress.SetProgressText(L"0%");
    {
        // A "100.0" left by an earlier online repair would complete this one at its first step.
        const auto guard = m_progress.LockTexts();
        m_onlinePercentText.clear();
    }
    m_onlineResultGiven = false;
    m_onlineSteps = 0;
    m_hundredSeen = false;
    m_dismError = false;
    {
        const std::lock_guard<std::mutex> guard(m_readerLock);
        m_dismReader.Reset();
        m_dismErrorCode.clear();
    }
    m_commandEndSteps = 0;
    m_onlineRunning = true;
    m_phase = PhaseOnlineRepair;
    if (m_console != 0) SendCommand(repair_text::kOnlineRepairCommand);
}

uint8_t CRepairController::QueryProcessState() {
    const uint32_t console = m_console;
    if (console == 0) return 0;
    m_processState = m_consoleApi.GetProcessState(console);
    return m_processState;
}

void CRepairController::CloseExecutePrompt() {
    std::shared_ptr<IExecuteOverlay> overlay;
    {
        const auto guard = m_overlayLock.Lock();
        overlay = m_executePrompt;
    }
    // Outside the lock: the close waits for the user-interface thread.
    if (overlay) overlay->CloseOverlay();
}

bool CRepairController::MonitorStep() {
    if (m_closing) return false;
    if (!AdvanceSequence()) return false;
    AdvanceLocalProgress();
    return m_clock->Pause(kMonitorStepPauseMs);
}

bool CRepairController::AdvanceSequence() {
    const RepairPhase phase = m_phase;
    if (phase == PhaseOnlineRepair) {
        if (m_progress.Percent() > kProcessCheckPercent && !m_imageVersionSeen) OnOnlineFailed();
        // A percentage says nothing about DISM's end: it may sit at 62.3 % for tens of minutes while it
        // downloads, and it prints its 100.0 % frame before an error. Only the end of its command decides.
        if (m_onlineRunning && !m_onlineResultGiven) CheckOnlineCommand();
    } else if (phase == PhaseLocalRepair && m_localRunning) {
        if (m_localPercent == 100) return HandOver();
        CheckLocalCommand();
    }
    return true;
}

void CRepairController::CheckLocalCommand() {
    const LocalCommand command = m_localCommand;
    if (command == LocalCommandPending) return;
    if (command == LocalCommandNotSent) {
        OnLocalFailed();
        return;
    }
    if (!CommandEnded()) return;
    const SfcVerdict verdict = m_sfcVerdict;
    // sfc stops at once when a repair waits for a restart: a restart, not a reinstallation, is what helps.
    if (verdict == SfcVerdict::RestartPending) {
        OnRestartPending();
        return;
    }
    // sfc that stopped at once (refused, or its service could not start) printed a line or two; a scan that
    // ran printed its report, however it was delivered.
    const bool stoppedAtOnce = m_progress.Percent() < kLocalRefusalPercent && !m_localLongPiece &&
                               m_localOutputBytes <= kLocalOutputEndBytes;
    if (stoppedAtOnce) {
        OnLocalFailed();
        return;
    }
    OnLocalFinished();
    if (m_localPass == 1) {
        m_firstVerdict = verdict;
        return;
    }
    // The second sfc, after DISM restored the store it repairs from, has the last word.
    m_localRunning = false;
    if (LeavesFilesUnrepaired(verdict)) {
        OnStillUnrepaired();
    } else {
        OnRepairSucceeded(PhaseOnlineRepair);
    }
}

void CRepairController::CheckOnlineCommand() {
    const int steps = ++m_onlineSteps;
    if (CommandEnded()) {
        OnOnlineCommandEnded();
    } else if (steps > kOnlineLimitSteps) {
        OnOnlineFailed();
    }
}

void CRepairController::OnOnlineCommandEnded() {
    if (m_dismError) {
        // Only on Windows 7 is an error still open here: its code decides whether it is the expected one.
        std::string code;
        {
            const std::lock_guard<std::mutex> guard(m_readerLock);
            code = m_dismErrorCode;
        }
        if (m_windows7Run && code == CDismOutputReader::kUnknownOptionCode) {
            OnOnlineEndedQuietly();
        } else {
            OnOnlineFailed();
        }
        return;
    }
    // Ended after its 100.0 frame and no error: restored. Ended before it (from the task manager, crashed, or
    // with an error text not recognised): not.
    if (m_hundredSeen) {
        OnOnlineSucceeded();
    } else {
        OnOnlineFailed();
    }
}

void CRepairController::OnOnlineSucceeded() {
    // sfc repairs from the component store that DISM has now restored: what it could not repair before, it
    // may repair now.
    if (LeavesFilesUnrepaired(m_firstVerdict)) {
        StartSecondLocalRepair();
    } else {
        OnRepairSucceeded(PhaseOnlineRepair);
    }
}

void CRepairController::StartSecondLocalRepair() {
    m_onlineRunning = false;
    ClearConsole();
    m_sfcVerdict = SfcVerdict::None;
    {
        const std::lock_guard<std::mutex> guard(m_readerLock);
        m_sfcReader.Reset();
    }
    m_localCommand = LocalCommandPending;
    m_localOutputBytes = 0;
    m_localLongPiece = false;
    m_commandEndSteps = 0;
    m_localPass = 2;
    m_processState = 0;
    m_tick = 0;
    m_localPercent = 0;
    PublishPercent(0);
    m_progress.SetStatusText(repair_text::kLocalStatus);
    m_localRunning = true;
    m_phase = PhaseLocalRepair;
    const uint32_t console = m_console;
    const bool sent = console != 0 && SendCommand(repair_text::kLocalRepairCommand);
    m_localCommand = sent ? LocalCommandSent : LocalCommandNotSent;
}

bool CRepairController::CommandEnded() {
    if (QueryProcessState() != 0) {
        m_commandEndSteps = 0;
        return false;
    }
    return ++m_commandEndSteps >= kCommandEndSteps;
}

bool CRepairController::HandOver() {
    m_localRunning = false;
    char name[kSystemNameBytes] = {};
    const uint32_t console = m_console;
    if (console != 0) m_consoleApi.GetSystemName(console, name, kSystemNameBytes - 1);
    const std::string systemName(name);
    if (systemName == repair_text::kWindows7Name) {
        m_windows7Run = true;
        OnRepairSucceeded(PhaseLocalRepair);
    }

    if (!WaitForPingAnswer()) return false;
    if (m_networkAvailable) {
        if (!IdleWait(systemName)) return false;
        ClearConsole();
        if (!m_clock->Pause(kBeforeOnlineRepairPauseMs)) return false;
        StartOnlineRepair();
    } else {
        OnNetworkMissing();
    }
    return true;
}

bool CRepairController::WaitForPingAnswer() {
    // Output counts as the ping's answer only while the phase is the network check: an answer later than the
    // wait is no network. Back in the local repair, later lines of the ping neither count nor enable LOCAL,
    // and the overlay's run goes on as a local repair through the idle wait and the pause.
    // A slow resolver or a loaded machine may take seconds before the first echo; ping's own end (two looks,
    // so that its last output has left the pipe) or the limit ends the wait sooner than the answer.
    m_networkAvailable = false;
    m_phase = PhaseNetworkCheck;
    SendPing();
    bool waited = true;
    int endedLooks = 0;
    for (uint32_t elapsed = 0; !m_networkAvailable && elapsed < kPingAnswerLimitMs; elapsed += kPingPollMs) {
        if (!m_clock->Pause(kPingPollMs)) {
            waited = false;
            break;
        }
        if (m_networkAvailable) break;
        const uint32_t console = m_console;
        if (console != 0 && m_consoleApi.GetProcessState(console) == 0) {
            if (++endedLooks >= kCommandEndSteps) break;
        } else {
            endedLooks = 0;
        }
    }
    m_phase = PhaseLocalRepair;
    return waited;
}

bool CRepairController::IdleWait(const std::string& systemName) {
    const wchar_t* image = systemName == repair_text::kWindows7Name ? repair_text::kWindows7ServicingProcess
                                                                    : repair_text::kServicingProcess;
    int idleReadings = 0;
    for (;;) {
        const float load = static_cast<float>(m_consoleApi.GetProcessCpuInfo(m_console, image));
        if (load <= kIdleCpuLoad && ++idleReadings >= kIdleReadingsNeeded) return true;
        if (!m_clock->Pause(kIdleReadingPauseMs)) return false;
    }
}

// ---------------------------------------------------------------- results

bool CRepairController::ClaimResult(RepairPhase resultOf) {
    std::atomic<bool>& given = resultOf == PhaseOnlineRepair   ? m_onlineResultGiven
                               : resultOf == PhaseNetworkCheck ? m_networkResultGiven
                                                               : m_localResultGiven;
    return !given.exchange(true);
}

void CRepairController::OnLocalFailed() {
    if (!ClaimResult(PhaseLocalRepair)) return;
    m_phase = PhaseIdle;
    m_progress.SetStatusText(L"");
    ShowPrompt(repair_text::kLocalFailedPrompt);
    CloseExecutePrompt();
    ClearConsole();
    EndRun();
}

void CRepairController::OnOnlineFailed() {
    if (!ClaimResult(PhaseOnlineRepair)) return;
    m_onlineRunning = false;
    m_phase = PhaseIdle;
    m_progress.SetStatusText(L"");
    ShowPrompt(repair_text::kOnlineFailedPrompt);
    CloseExecutePrompt();
    ClearConsole();
    EndRun();
}

void CRepairController::OnRestartPending() {
    if (!ClaimResult(PhaseLocalRepair)) return;
    m_localRunning = false;
    m_phase = PhaseIdle;
    m_progress.SetStatusText(L"");
    ShowPrompt(repair_text::kRestartPendingPrompt);
    CloseExecutePrompt();
    ClearConsole();
    EndRun();
}

void CRepairController::OnStillUnrepaired() {
    if (!ClaimResult(PhaseOnlineRepair)) return;
    m_phase = PhaseIdle;
    m_progress.SetStatusText(L"");
    ShowPrompt(repair_text::UnrepairedPrompt(m_windowsFolder));
    CloseExecutePrompt();
    ClearConsole();
    EndRun();
}

void CRepairController::OnOnlineEndedQuietly() {
    if (!ClaimResult(PhaseOnlineRepair)) return;
    m_onlineRunning = false;
    m_phase = PhaseIdle;
    m_progress.SetStatusText(L"");
    CloseExecutePrompt();
    ClearConsole();
    EndRun();
}

void CRepairController::OnDismError(const std::string& code, bool codeComplete) {
    m_dismError = true;
    if (!m_windows7Run) {
        OnOnlineFailed();
        return;
    }
    // On Windows 7 the code decides; an unfinished one is judged when the rest arrives or at DISM's end.
    if (!codeComplete) return;
    if (code == CDismOutputReader::kUnknownOptionCode) {
        OnOnlineEndedQuietly();
    } else {
        OnOnlineFailed();
    }
}

void CRepairController::EndRun() {
    m_runActive = false;
    m_localButton.EnableLocal(true);
}

void CRepairController::OnNetworkMissing() {
    // On Windows 7 the local repair's success came first; this notice is a result of its own, and its state
    // changes are made whatever the prompt does.
    if (ClaimResult(PhaseNetworkCheck)) ShowPrompt(repair_text::kNetworkMissingPrompt);
    m_phase = PhaseIdle;
    CloseExecutePrompt();
    ClearConsole();
    // Otherwise a run whose ping printed nothing would leave no way to start again.
    EndRun();
}

void CRepairController::OnRepairSucceeded(RepairPhase resultOf) {
    // Set before the result is claimed: a stop that finds it clear finds the result claimed by the close.
    m_recordPending = true;
    if (!ClaimResult(resultOf)) {
        m_recordPending = false;
        return;
    }
    // On Windows 7 the success at the hand-over comes before the network check and DISM: the run goes on.
    const bool runEnds = resultOf != PhaseLocalRepair;
    m_onlineRunning = false;
    m_phase = PhaseIdle;
    CloseExecutePrompt();
    ShowPrompt(repair_text::kSucceededPrompt);
    if (runEnds) EndRun();
    ClearConsole();
    m_offerFeedbackOnClose = false;
    SendResultFeedback();
    m_recordPending = false;
}

void CRepairController::SendResultFeedback() {
    const std::wstring timeText = std::to_wstring(static_cast<int32_t>(m_clock->Now()));
    const std::wstring deviceText = client::DeviceText(m_deviceType);
    m_feedback.CustomerFeedbackEx(app::kToolId, app::kVersion, kResultAnswerKind, timeText.c_str(),
                                  deviceText.c_str());
}

// ---------------------------------------------------------------- console output

bool CRepairController::OnConsoleOutput(const char* bytes, int length) {
    if (length <= 0 || bytes == nullptr || m_closing) return true;
    const RepairPhase phase = m_phase;
    if (phase == PhaseOnlineRepair) {
        // Up to the first NUL, as a NUL-terminated copy would read.
        const std::string text(bytes, strnlen(bytes, static_cast<size_t>(length)));
        m_awaitingOnlineOutput = false;
        CDismOutputReader::Findings findings;
        {
            const std::lock_guard<std::mutex> guard(m_readerLock);
            findings = m_dismReader.Read(text);
            if (findings.error) m_dismErrorCode = findings.errorCode;
        }
        if (findings.imageVersion) m_imageVersionSeen = true;
        if (findings.percentFound) PublishOnlinePercent(std::move(findings.numberText));
        if (findings.error) OnDismError(findings.errorCode, findings.errorCodeComplete);
    } else if (phase == PhaseLocalRepair) {
        // sfc may stream its report, write it in blocks or all at once at its end: a piece says nothing about
        // the end of sfc. The monitor judges its command's end by what the run received in all.
        m_localOutputBytes += length;
        if (length > kLocalOutputEndBytes) m_localLongPiece = true;
        const std::lock_guard<std::mutex> guard(m_readerLock);
        m_sfcVerdict = m_sfcReader.Add(std::string_view(bytes, static_cast<size_t>(length)));
    } else if (phase == PhaseNetworkCheck) {
        const std::string text(bytes, strnlen(bytes, static_cast<size_t>(length)));
        if (console_text::HasEchoReply(text)) m_networkAvailable = true;
        // The start-up ping makes LOCAL usable; the hand-over's ping belongs to a run that is not over.
        if (!m_runActive) m_localButton.EnableLocal(true);
    }
    return true;
}

void CRepairController::PublishOnlinePercent(std::string numberText) {
    const int percent = console_text::PercentFromNumberText(numberText);
    if (numberText == "100.0") m_hundredSeen = true;
    {
        // Swapped in, so nothing is allocated or freed under the lock.
        const auto guard = m_progress.LockTexts();
        m_onlinePercentText.swap(numberText);
    }
    m_progress.SetStatusText(repair_text::kOnlineStatus);
    PublishPercent(percent);
}

bool CRepairController::OnLocalFinished() {
    m_localPercent = 100;
    m_progress.SetStatusText(repair_text::kLocalStatus);
    m_progress.SetProgressText(L"100%");
    m_progress.SetPercent(100);
    return true;
}

bool CRepairController::AdvanceLocalProgress() {
    const RepairPhase phase = m_phase;
    if (phase == PhaseLocalRepair) {
        // m_tick counts the steps since the estimate last grew.
        if (m_tick >= kLocalStepsPerPercent) {
            m_tick = 0;
            if (m_localPercent < kLocalEstimateLimit) {
                const int percent = ++m_localPercent;
                PublishPercent(percent);
                m_progress.SetStatusText(repair_text::kLocalStatus);
            }
        }
        ++m_tick;
    } else if (phase == PhaseOnlineRepair && m_awaitingOnlineOutput) {
        if (m_tick > kOnlineSilenceTicks) OnOnlineFailed();
        ++m_tick;
    }
    return true;
}

// ---------------------------------------------------------------- callbacks and helpers

bool CRepairController::MonitorStepCallback(void* context) {
    if (context == nullptr) return false;
    try {
        return static_cast<CRepairController*>(context)->MonitorStep();
    } catch (...) {
        // Nothing may leave the thread procedure; the next step tries again.
        return true;
    }
}

int __cdecl CRepairController::ConsoleOutputCallback(const char* data, int length, void* context) {
    if (context == nullptr) return 0;
    try {
        return static_cast<CRepairController*>(context)->OnConsoleOutput(data, length) ? 1 : 0;
    } catch (...) {
        // Nothing may cross back into the console library.
        return 0;
    }
}

void CRepairController::ShowPrompt(std::wstring_view text) {
    m_presenter.ShowPrompt(m_scale, std::wstring(text), kRepairPromptKind);
}

void CRepairController::ClearConsole() {
    const uint32_t console = m_console;
    if (console != 0) m_consoleApi.CmdClear(console);
}

bool CRepairController::SendCommand(std::string_view command) {
    const std::string text(command);
    return m_consoleApi.CmdSend(m_console, text.c_str(), static_cast<int>(text.size()) + 1);
}

void CRepairController::PublishPercent(int percent) {
    m_progress.SetPercent(percent);
    m_progress.SetProgressText(std::to_wstring(percent) + L"%");
}
