#include "repair/CRepairController.h"

#include <cstring>

#include "client/CSettings.h"
#include "libs/common/Trace.h"
#include "client/DeviceText.h"
#include "res/AppInfo.h"
#include "repair/CMonitorClock.h"
#include "libs/common/ChildEnvironment.h"
#include "repair/ConsoleText.h"
#include "repair/RepairTexts.h"

namespace {
constexpr int kSystemNameBytes = 256;

bool LeavesFilesUnrepaired(SfcVerdict verdict) {
    return verdict == SfcVerdict::Unrepaired || verdict == SfcVerdict::NotPerformed;
}

const wchar_t* VerdictName(SfcVerdict verdict) {
    switch (verdict) {
        case SfcVerdict::NoViolations:
            return L"no integrity violations";
        case SfcVerdict::Repaired:
            return L"repaired";
        case SfcVerdict::Unrepaired:
            return L"unable to fix some files";
        case SfcVerdict::NotPerformed:
            return L"could not perform the operation";
        case SfcVerdict::RestartPending:
            return L"repair pending a restart";
        case SfcVerdict::Refused:
            return L"refused";
        case SfcVerdict::None:
            break;
    }
    return L"none";
}

const wchar_t* RepairName(RepairPhase resultOf) {
    switch (resultOf) {
        case PhaseLocalRepair:
            return L"local repair";
        case PhaseOnlineRepair:
            return L"online repair";
        case PhaseNetworkCheck:
            return L"network check";
        case PhaseIdle:
            break;
    }
    return L"nothing";
}

// The changes that come with a claimed result: the run goes idle and the part that gave the result, if it
// still counts as running, stops.
void GoIdle(RepairRunState& state) { state.phase = PhaseIdle; }
void StopLocal(RepairRunState& state) {
    state.localRunning = false;
    GoIdle(state);
}
void StopOnline(RepairRunState& state) {
    state.onlineRunning = false;
    GoIdle(state);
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
      // The system's Windows folder (not one a variable of the environment names), where sfc keeps CBS.log.
      m_windowsFolder(WindowsFolder()),
      m_clock(clock) {
    if (m_clock == nullptr) {
        m_ownClock = std::make_unique<CMonitorClock>(m_monitor);
        m_clock = m_ownClock.get();
    }
}

CRepairController::~CRepairController() {
    // The monitor works on this object: it must be gone before the members are.
    if (m_monitor.IsRunning()) { StopMonitor(); }
}

// The settings hold the one built-in default; the controller asks them rather than compile it in again.
std::string CRepairController::DefaultPingHost() { return CSettings().PingHost(); }

// ---------------------------------------------------------------- panel

void CRepairController::SetScale(float scale) {
    const auto guard = LockState();
    m_state.scale = scale;
}

void CRepairController::SetDeviceType(int32_t deviceType) {
    const auto guard = LockState();
    m_state.deviceType = deviceType;
}

RepairRunState CRepairController::Snapshot() const {
    const auto guard = LockState();
    return m_state;
}

void CRepairController::StartUp(const std::string& pingHost) {
    m_pingHost = pingHost;
    m_localButton.EnableLocal(false);
    StartMonitor();
    const uint32_t console = m_consoleApi.Open();
    {
        const auto guard = LockState();
        m_state.console = console;
    }
    if (console == 0) {
        trace::Write(L"console not opened: LOCAL stays disabled");
        return;
    }
    m_consoleApi.SetOutputCallback(console, &CRepairController::ConsoleOutputCallback, this);
    {
        const auto guard = LockState();
        m_state.phase = PhaseNetworkCheck;
    }
    SendPing();
}

void CRepairController::Shutdown() {
    StopMonitor();
    const uint32_t console = Snapshot().console;
    if (console == 0) { return; }
    m_consoleApi.CmdClear(console);
    m_consoleApi.Wow64RevertWow64Fs(console);
    m_consoleApi.Close(console);
}

void CRepairController::OnBnClickedLocal() {
    // The overlay's modal loop can deliver a click while it is up; that run is not over.
    // Nor while a run goes on without its overlay (the hand-over after the success on Windows 7).
    bool ignored = false;
    {
        const auto guard = LockState();
        ignored = m_state.closing || m_state.RunClaimed();
        if (!ignored) { m_state.overlayOpen = true; }
    }
    if (ignored) {
        trace::Write(L"LOCAL ignored: a run is on or the window is closing");
        return;
    }
    trace::Write(L"LOCAL clicked: a run starts");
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
    uint32_t console = 0;
    {
        const auto guard = LockState();
        m_state.localResultGiven = false;
        m_state.networkResultGiven = false;
        m_state.runActive = true;
        m_state.localPass = 1;
        m_state.windows7Run = false;
        m_state.firstVerdict = SfcVerdict::None;
        m_state.sfcVerdict = SfcVerdict::None;
        m_sfcReader.Reset();
        // The monitor judges nothing of this run until the command has been sent.
        m_state.localCommand = LocalCommandPending;
        m_state.localOutputBytes = 0;
        m_state.localLongPiece = false;
        m_state.commandEndSteps = 0;
        m_state.phase = PhaseLocalRepair;
        m_state.imageVersionSeen = false;
        m_state.processState = 0;
        m_state.localRunning = true;
        m_state.tick = 0;
        m_state.localPercent = 0;
        console = m_state.console;
    }
    m_progress.SetStatusText(repair_text::kLocalStatus);
    const bool sent = console != 0 && m_consoleApi.Wow64DisableWow64Fs(console) &&
                      SendCommand(repair_text::kLocalRepairCommand);
    {
        const auto guard = LockState();
        m_state.localCommand = sent ? LocalCommandSent : LocalCommandNotSent;
    }

    if (overlay) { overlay->RunOverlay(); }
    const auto guard = LockState();
    m_state.overlayOpen = false;
}

void CRepairController::EndForClose() {
    {
        // Claimed, so that neither a thread that finds a result from now on nor one about to show it opens a
        // prompt or sends a record for a run the user walked away from.
        const auto guard = LockState();
        m_state.closing = true;
        m_state.localResultGiven = true;
        m_state.networkResultGiven = true;
        m_state.onlineResultGiven = true;
    }
    trace::Write(L"closing: the run is given up, no result is shown or sent");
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
    while (Snapshot().recordPending && ::GetTickCount64() < until) { ::Sleep(10); }
    m_monitor.Stop(kMonitorStopWaitMs);
}

void CRepairController::SendPing() {
    if (Snapshot().console == 0) { return; }
    std::string command(repair_text::kNetworkCheckCommand);
    command += m_pingHost;
    SendCommand(command);
}

void CRepairController::StartOnlineRepair() {
    m_progress.SetStatusText(repair_text::kOnlineStatus);
    m_progress.SetPercent(0);
    m_progress.SetProgressText(L"0%");
    uint32_t console = 0;
    {
        const auto guard = LockState();
        m_state.tick = 0;
        m_state.awaitingOnlineOutput = true;
        // A "100.0" left by an earlier online repair would complete this one at its first step.
        m_onlinePercentText.clear();
        m_state.onlineResultGiven = false;
        m_state.onlineSteps = 0;
        m_state.hundredSeen = false;
        m_state.dismError = false;
        m_dismReader.Reset();
        m_dismErrorCode.clear();
        m_state.commandEndSteps = 0;
        m_state.onlineRunning = true;
        m_state.phase = PhaseOnlineRepair;
        console = m_state.console;
    }
    if (console != 0) { SendCommand(repair_text::kOnlineRepairCommand); }
}

uint8_t CRepairController::QueryProcessState() {
    const uint32_t console = Snapshot().console;
    if (console == 0) { return 0; }
    const uint8_t processState = m_consoleApi.GetProcessState(console);
    const auto guard = LockState();
    m_state.processState = processState;
    return processState;
}

void CRepairController::CloseExecutePrompt() {
    std::shared_ptr<IExecuteOverlay> overlay;
    {
        const auto guard = m_overlayLock.Lock();
        overlay = m_executePrompt;
    }
    // Outside the lock: the close waits for the user-interface thread.
    if (overlay) { overlay->CloseOverlay(); }
}

bool CRepairController::MonitorStep() {
    if (Snapshot().closing) { return false; }
    if (!AdvanceSequence()) { return false; }
    AdvanceLocalProgress();
    return m_clock->Pause(kMonitorStepPauseMs);
}

bool CRepairController::AdvanceSequence() {
    const RepairRunState state = Snapshot();
    if (state.phase == PhaseOnlineRepair) {
        if (m_progress.Percent() > kProcessCheckPercent && !state.imageVersionSeen) {
            trace::Write(L"online failure: progress above ", kProcessCheckPercent,
                         L"% without DISM's image version");
            OnOnlineFailed();
        }
        // A percentage says nothing about DISM's end: it may sit at 62.3 % for tens of minutes while it
        // downloads, and it prints its 100.0 % frame before an error. Only the end of its command decides.
        const RepairRunState now = Snapshot();
        if (now.onlineRunning && !now.onlineResultGiven) { CheckOnlineCommand(); }
    } else if (state.phase == PhaseLocalRepair && state.localRunning) {
        if (state.localPercent == 100) { return HandOver(); }
        CheckLocalCommand();
    }
    return true;
}

void CRepairController::CheckLocalCommand() {
    const LocalCommand command = Snapshot().localCommand;
    if (command == LocalCommandPending) { return; }
    if (command == LocalCommandNotSent) {
        trace::Write(L"local failure: sfc could not be sent");
        OnLocalFailed();
        return;
    }
    if (!CommandEnded()) { return; }
    const RepairRunState state = Snapshot();
    const SfcVerdict verdict = state.sfcVerdict;
    trace::Write(L"sfc ended: ", state.localOutputBytes, L" bytes, verdict: ", VerdictName(verdict));
    // sfc stops at once when a repair waits for a restart: a restart, not a reinstallation, is what helps.
    if (verdict == SfcVerdict::RestartPending) {
        trace::Write(L"restart pending: sfc found a repair waiting for a restart");
        OnRestartPending();
        return;
    }
    // sfc that stopped at once (refused, or its service could not start) printed a line or two; a scan that
    // ran printed its report, however it was delivered.
    const bool stoppedAtOnce = m_progress.Percent() < kLocalRefusalPercent && !state.localLongPiece &&
                               state.localOutputBytes <= kLocalOutputEndBytes;
    if (stoppedAtOnce) {
        trace::Write(L"local failure: sfc stopped at once (below ", kLocalRefusalPercent, L"%, at most ",
                     kLocalOutputEndBytes, L" bytes)");
        OnLocalFailed();
        return;
    }
    OnLocalFinished();
    bool firstPass = false;
    {
        const auto guard = LockState();
        firstPass = m_state.localPass == 1;
        // The second sfc, after DISM restored the store it repairs from, has the last word.
        if (firstPass) {
            m_state.firstVerdict = verdict;
        } else {
            m_state.localRunning = false;
        }
    }
    if (firstPass) {
        trace::Write(L"local repair complete: the hand-over follows");
        return;
    }
    if (LeavesFilesUnrepaired(verdict)) {
        trace::Write(L"files still unrepaired: sfc after DISM could not repair them");
        OnStillUnrepaired();
    } else {
        trace::Write(L"success: sfc after DISM left nothing unrepaired");
        OnRepairSucceeded(PhaseOnlineRepair);
    }
}

void CRepairController::CheckOnlineCommand() {
    int steps = 0;
    {
        const auto guard = LockState();
        steps = ++m_state.onlineSteps;
    }
    if (CommandEnded()) {
        OnOnlineCommandEnded();
    } else if (steps > kOnlineLimitSteps) {
        trace::Write(L"online failure: DISM still running ", kOnlineLimitSteps, L" steps after it was sent");
        OnOnlineFailed();
    }
}

void CRepairController::OnOnlineCommandEnded() {
    RepairRunState state;
    std::string code;
    {
        const auto guard = LockState();
        state = m_state;
        code = m_dismErrorCode;
    }
    trace::Write(L"DISM ended");
    if (state.dismError) {
        // Only on Windows 7 is an error still open here: its code decides whether it is the expected one.
        if (state.windows7Run && code == CDismOutputReader::kUnknownOptionCode) {
            trace::Write(L"online repair ended quietly: Windows 7's DISM does not know the option (", code,
                         L")");
            OnOnlineEndedQuietly();
        } else {
            trace::Write(L"online failure: DISM ended after error ", code);
            OnOnlineFailed();
        }
        return;
    }
    // Ended after its 100.0 frame and no error: restored. Ended before it (from the task manager, crashed, or
    // with an error text not recognised): not.
    if (state.hundredSeen) {
        trace::Write(L"online success: DISM ended after its 100.0 frame without an error");
        OnOnlineSucceeded();
    } else {
        trace::Write(L"online failure: DISM ended before its 100.0 frame");
        OnOnlineFailed();
    }
}

void CRepairController::OnOnlineSucceeded() {
    // sfc repairs from the component store that DISM has now restored: what it could not repair before, it
    // may repair now.
    if (LeavesFilesUnrepaired(Snapshot().firstVerdict)) {
        trace::Write(L"sfc again: the first sfc left files unrepaired");
        StartSecondLocalRepair();
    } else {
        OnRepairSucceeded(PhaseOnlineRepair);
    }
}

void CRepairController::StartSecondLocalRepair() {
    {
        const auto guard = LockState();
        m_state.onlineRunning = false;
    }
    ClearConsole();
    uint32_t console = 0;
    {
        const auto guard = LockState();
        m_state.sfcVerdict = SfcVerdict::None;
        m_sfcReader.Reset();
        m_state.localCommand = LocalCommandPending;
        m_state.localOutputBytes = 0;
        m_state.localLongPiece = false;
        m_state.commandEndSteps = 0;
        m_state.localPass = 2;
        m_state.processState = 0;
        m_state.tick = 0;
        m_state.localPercent = 0;
        m_state.localRunning = true;
        m_state.phase = PhaseLocalRepair;
        console = m_state.console;
    }
    PublishPercent(0);
    m_progress.SetStatusText(repair_text::kLocalStatus);
    const bool sent = console != 0 && SendCommand(repair_text::kLocalRepairCommand);
    const auto guard = LockState();
    m_state.localCommand = sent ? LocalCommandSent : LocalCommandNotSent;
}

bool CRepairController::CommandEnded() {
    const uint8_t processState = QueryProcessState();
    const auto guard = LockState();
    if (processState != 0) {
        m_state.commandEndSteps = 0;
        return false;
    }
    return ++m_state.commandEndSteps >= kCommandEndSteps;
}

bool CRepairController::HandOver() {
    uint32_t console = 0;
    {
        const auto guard = LockState();
        m_state.localRunning = false;
        console = m_state.console;
    }
    char name[kSystemNameBytes] = {};
    if (console != 0) { m_consoleApi.GetSystemName(console, name, kSystemNameBytes - 1); }
    const std::string systemName(name);
    if (systemName == repair_text::kWindows7Name) {
        trace::Write(L"success at the hand-over: Windows 7, whose DISM cannot restore the store");
        {
            const auto guard = LockState();
            m_state.windows7Run = true;
        }
        OnRepairSucceeded(PhaseLocalRepair);
    }

    if (!WaitForPingAnswer()) { return false; }
    const bool networkAvailable = Snapshot().networkAvailable;
    trace::Write(L"network check: ", networkAvailable ? L"an echo reply" : L"no echo reply");
    if (networkAvailable) {
        if (!IdleWait(systemName)) { return false; }
        ClearConsole();
        if (!m_clock->Pause(kBeforeOnlineRepairPauseMs)) { return false; }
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
    {
        const auto guard = LockState();
        m_state.networkAvailable = false;
        m_state.phase = PhaseNetworkCheck;
    }
    SendPing();
    bool waited = true;
    int endedLooks = 0;
    for (uint32_t elapsed = 0; !Snapshot().networkAvailable && elapsed < kPingAnswerLimitMs;
         elapsed += kPingPollMs) {
        if (!m_clock->Pause(kPingPollMs)) {
            waited = false;
            break;
        }
        const RepairRunState state = Snapshot();
        if (state.networkAvailable) { break; }
        if (state.console != 0 && m_consoleApi.GetProcessState(state.console) == 0) {
            if (++endedLooks >= kCommandEndSteps) { break; }
        } else {
            endedLooks = 0;
        }
    }
    const auto guard = LockState();
    m_state.phase = PhaseLocalRepair;
    return waited;
}

bool CRepairController::IdleWait(const std::string& systemName) {
    const wchar_t* image = systemName == repair_text::kWindows7Name ? repair_text::kWindows7ServicingProcess
                                                                    : repair_text::kServicingProcess;
    const uint32_t console = Snapshot().console;
    int idleReadings = 0;
    for (;;) {
        const float load = static_cast<float>(m_consoleApi.GetProcessCpuInfo(console, image));
        if (load <= kIdleCpuLoad && ++idleReadings >= kIdleReadingsNeeded) { return true; }
        if (!m_clock->Pause(kIdleReadingPauseMs)) { return false; }
    }
}

// ---------------------------------------------------------------- results

template <typename Change>
bool CRepairController::ClaimResult(RepairPhase resultOf, Change&& change) {
    bool claimed = false;
    {
        const auto guard = LockState();
        bool& given = resultOf == PhaseOnlineRepair   ? m_state.onlineResultGiven
                      : resultOf == PhaseNetworkCheck ? m_state.networkResultGiven
                                                      : m_state.localResultGiven;
        claimed = !given;
        if (claimed) {
            given = true;
            change(m_state);
        }
    }
    if (!claimed) {
        trace::Write(L"result of the ", RepairName(resultOf),
                     L" not shown: one was given or the window closes");
    }
    return claimed;
}

void CRepairController::OnLocalFailed() {
    if (!ClaimResult(PhaseLocalRepair, GoIdle)) { return; }
    EndRunWithPrompt(L"local failure", repair_text::kLocalFailedPrompt);
}

void CRepairController::OnOnlineFailed() {
    if (!ClaimResult(PhaseOnlineRepair, StopOnline)) { return; }
    EndRunWithPrompt(L"online failure", repair_text::kOnlineFailedPrompt);
}

void CRepairController::OnRestartPending() {
    if (!ClaimResult(PhaseLocalRepair, StopLocal)) { return; }
    EndRunWithPrompt(L"restart", repair_text::kRestartPendingPrompt);
}

void CRepairController::OnStillUnrepaired() {
    if (!ClaimResult(PhaseOnlineRepair, GoIdle)) { return; }
    EndRunWithPrompt(L"files unrepaired", repair_text::UnrepairedPrompt(m_windowsFolder));
}

void CRepairController::OnOnlineEndedQuietly() {
    if (!ClaimResult(PhaseOnlineRepair, StopOnline)) { return; }
    m_progress.SetStatusText(L"");
    CloseExecutePrompt();
    ClearConsole();
    EndRun();
}

void CRepairController::OnDismError(const std::string& code, bool codeComplete) {
    bool windows7Run = false;
    {
        const auto guard = LockState();
        m_state.dismError = true;
        windows7Run = m_state.windows7Run;
    }
    trace::Write(L"DISM error read: ", code, codeComplete ? L"" : L" (code not complete yet)");
    if (!windows7Run) {
        trace::Write(L"online failure: DISM printed an error");
        OnOnlineFailed();
        return;
    }
    // On Windows 7 the code decides; an unfinished one is judged when the rest arrives or at DISM's end.
    if (!codeComplete) { return; }
    if (code == CDismOutputReader::kUnknownOptionCode) {
        trace::Write(L"online repair ended quietly: Windows 7's DISM does not know the option");
        OnOnlineEndedQuietly();
    } else {
        trace::Write(L"online failure: Windows 7's DISM printed another error");
        OnOnlineFailed();
    }
}

void CRepairController::EndRunWithPrompt(std::wstring_view name, std::wstring_view text) {
    // A failure's prompt comes on top of the overlay, which closes once the prompt is dismissed.
    m_progress.SetStatusText(L"");
    ShowPrompt(name, text);
    CloseExecutePrompt();
    ClearConsole();
    EndRun();
}

void CRepairController::EndRun() {
    {
        const auto guard = LockState();
        m_state.runActive = false;
    }
    m_localButton.EnableLocal(true);
}

void CRepairController::OnNetworkMissing() {
    // On Windows 7 the local repair's success came first; this notice is a result of its own, and its state
    // changes are made whatever the prompt does.
    if (ClaimResult(PhaseNetworkCheck, [](RepairRunState&) {})) {
        ShowPrompt(L"network missing", repair_text::kNetworkMissingPrompt);
    }
    {
        const auto guard = LockState();
        m_state.phase = PhaseIdle;
    }
    CloseExecutePrompt();
    ClearConsole();
    // Otherwise a run whose ping printed nothing would leave no way to start again.
    EndRun();
}

void CRepairController::OnRepairSucceeded(RepairPhase resultOf) {
    // Set with the claim: a stop that finds it clear either comes before the claim (and the close has claimed
    // the result) or after the record was sent.
    if (!ClaimResult(resultOf, [](RepairRunState& state) {
            state.recordPending = true;
            StopOnline(state);
        })) {
        return;
    }
    // On Windows 7 the success at the hand-over comes before the network check and DISM: the run goes on.
    const bool runEnds = resultOf != PhaseLocalRepair;
    CloseExecutePrompt();
    ShowPrompt(L"success", repair_text::kSucceededPrompt);
    if (runEnds) { EndRun(); }
    ClearConsole();
    {
        const auto guard = LockState();
        m_state.offerFeedbackOnClose = false;
    }
    SendResultFeedback();
    const auto guard = LockState();
    m_state.recordPending = false;
}

void CRepairController::SendResultFeedback() {
    const std::wstring timeText = std::to_wstring(static_cast<int32_t>(m_clock->Now()));
    const std::wstring deviceText = client::DeviceText(Snapshot().deviceType);
    trace::Write(L"result record handed to the feedback library");
    m_feedback.CustomerFeedbackEx(app::kToolId, app::kVersion, kResultAnswerKind, timeText.c_str(),
                                  deviceText.c_str());
}

// ---------------------------------------------------------------- console output

bool CRepairController::OnConsoleOutput(const char* bytes, int length) {
    if (length <= 0 || bytes == nullptr) { return true; }
    const RepairRunState state = Snapshot();
    if (state.closing) { return true; }
    if (state.phase == PhaseOnlineRepair) {
        // Up to the first NUL, as a NUL-terminated copy would read.
        const std::string text(bytes, strnlen(bytes, static_cast<size_t>(length)));
        CDismOutputReader::Findings findings;
        bool firstImageVersion = false;
        {
            const auto guard = LockState();
            m_state.awaitingOnlineOutput = false;
            findings = m_dismReader.Read(text);
            if (findings.error) { m_dismErrorCode = findings.errorCode; }
            firstImageVersion = findings.imageVersion && !m_state.imageVersionSeen;
            if (findings.imageVersion) { m_state.imageVersionSeen = true; }
        }
        if (firstImageVersion) { trace::Write(L"DISM's image version read"); }
        if (findings.percentFound) { PublishOnlinePercent(std::move(findings.numberText)); }
        if (findings.error) { OnDismError(findings.errorCode, findings.errorCodeComplete); }
    } else if (state.phase == PhaseLocalRepair) {
        // sfc may stream its report, write it in blocks or all at once at its end: a piece says nothing about
        // the end of sfc. The monitor judges its command's end by what the run received in all.
        SfcVerdict before = SfcVerdict::None;
        SfcVerdict verdict = SfcVerdict::None;
        {
            const auto guard = LockState();
            m_state.localOutputBytes += length;
            if (length > kLocalOutputEndBytes) { m_state.localLongPiece = true; }
            before = m_state.sfcVerdict;
            verdict = m_sfcReader.Add(std::string_view(bytes, static_cast<size_t>(length)));
            m_state.sfcVerdict = verdict;
        }
        if (verdict != before) { trace::Write(L"sfc verdict read: ", VerdictName(verdict)); }
    } else if (state.phase == PhaseNetworkCheck) {
        const std::string text(bytes, strnlen(bytes, static_cast<size_t>(length)));
        const bool echoReply = console_text::HasEchoReply(text);
        const auto guard = LockState();
        if (echoReply) { m_state.networkAvailable = true; }
        // The start-up ping makes LOCAL usable until a click claims a run; the hand-over's ping belongs to a
        // run that is not over. Asked for under the lock: a click between the look and the request would
        // otherwise find LOCAL switched on again behind it, for the whole run.
        if (!m_state.RunClaimed()) { m_localButton.EnableLocal(true); }
    }
    return true;
}

void CRepairController::PublishOnlinePercent(std::string numberText) {
    const int percent = console_text::PercentFromNumberText(numberText);
    bool firstHundred = false;
    {
        // Swapped in, so nothing is allocated or freed under the lock.
        const auto guard = LockState();
        firstHundred = numberText == "100.0" && !m_state.hundredSeen;
        if (numberText == "100.0") { m_state.hundredSeen = true; }
        m_onlinePercentText.swap(numberText);
    }
    if (firstHundred) { trace::Write(L"DISM's 100.0 frame read"); }
    m_progress.SetStatusText(repair_text::kOnlineStatus);
    PublishPercent(percent);
}

bool CRepairController::OnLocalFinished() {
    {
        const auto guard = LockState();
        m_state.localPercent = 100;
    }
    m_progress.SetStatusText(repair_text::kLocalStatus);
    m_progress.SetProgressText(L"100%");
    m_progress.SetPercent(100);
    return true;
}

bool CRepairController::AdvanceLocalProgress() {
    int grownPercent = -1;
    bool silent = false;
    {
        const auto guard = LockState();
        if (m_state.phase == PhaseLocalRepair) {
            // The tick counts the steps since the estimate last grew.
            if (m_state.tick >= kLocalStepsPerPercent) {
                m_state.tick = 0;
                if (m_state.localPercent < kLocalEstimateLimit) { grownPercent = ++m_state.localPercent; }
            }
            ++m_state.tick;
        } else if (m_state.phase == PhaseOnlineRepair && m_state.awaitingOnlineOutput) {
            silent = m_state.tick > kOnlineSilenceTicks;
            ++m_state.tick;
        }
    }
    if (grownPercent >= 0) {
        PublishPercent(grownPercent);
        m_progress.SetStatusText(repair_text::kLocalStatus);
    }
    if (silent) {
        trace::Write(L"online failure: no output of DISM for ", kOnlineSilenceTicks, L" steps");
        OnOnlineFailed();
    }
    return true;
}

// ---------------------------------------------------------------- callbacks and helpers

bool CRepairController::MonitorStepCallback(void* context) {
    if (context == nullptr) { return false; }
    try {
        return static_cast<CRepairController*>(context)->MonitorStep();
    } catch (...) {
        // Nothing may leave the thread procedure; the next step tries again.
        return true;
    }
}

int __cdecl CRepairController::ConsoleOutputCallback(const char* data, int length, void* context) {
    if (context == nullptr) { return 0; }
    try {
        return static_cast<CRepairController*>(context)->OnConsoleOutput(data, length) ? 1 : 0;
    } catch (...) {
        // Nothing may cross back into the console library.
        return 0;
    }
}

void CRepairController::ShowPrompt(std::wstring_view name, std::wstring_view text) {
    trace::Write(L"prompt shown: ", name);
    m_presenter.ShowPrompt(Snapshot().scale, std::wstring(text), kRepairPromptKind);
}

void CRepairController::ClearConsole() {
    const uint32_t console = Snapshot().console;
    if (console != 0) { m_consoleApi.CmdClear(console); }
}

bool CRepairController::SendCommand(std::string_view command) {
    const std::string text(command);
    const bool sent =
        m_consoleApi.CmdSend(Snapshot().console, text.c_str(), static_cast<int>(text.size()) + 1);
    trace::Write(sent ? L"command sent: " : L"command not sent: ", command);
    return sent;
}

void CRepairController::PublishPercent(int percent) {
    m_progress.SetPercent(percent);
    m_progress.SetProgressText(std::to_wstring(percent) + L"%");
}
