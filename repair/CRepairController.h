#pragma once
// CRepairController: the repair sequence of the main panel (local repair, network check, idle wait, online
// repair), the interpretation of console output into progress and results, and the monitor thread.
// Free of windows: the panel owns it and wires the console, the prompts and overlay, the feedback library and
// the LOCAL button in through the interfaces below.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "repair/CDismOutputReader.h"
#include "repair/CEventThread.h"
#include "repair/CProgressState.h"
#include "repair/CRobustMutex.h"
#include "repair/CSfcVerdictReader.h"
#include "repair/IExecuteOverlay.h"
#include "repair/IFeedbackSender.h"
#include "repair/ILocalButton.h"
#include "repair/IMonitorClock.h"
#include "repair/IRepairConsole.h"
#include "repair/IRepairPresenter.h"
#include "repair/RepairRunState.h"

class CRepairController {
public:
    // --- Construction and wiring (the panel, before StartUp) ---
    // clock: none means real time, paused on the monitor's stop event (CMonitorClock).
    // progress: none means the process-wide state the overlay reads (CProgressState::Instance()).
    CRepairController(IRepairConsole& console, IRepairPresenter& presenter, IFeedbackSender& feedback,
                      ILocalButton& localButton, IMonitorClock* clock = nullptr,
                      CProgressState* progress = nullptr);
    ~CRepairController();
    CRepairController(const CRepairController&) = delete;
    CRepairController& operator=(const CRepairController&) = delete;

    // The built-in network check host of the settings (CMake cache variable REZAZAZU_PING_HOST).
    static std::string DefaultPingHost();
    // The panel's scale factor, for the prompts the sequence shows.
    void SetScale(float scale);
    // The service client found at start-up, for the result record.
    void SetDeviceType(int32_t deviceType);

    // --- What the panel calls (user-interface thread) ---
    // In OnInitDialog after discovery: disables LOCAL, starts the monitor, opens the console, registers the
    // output callback and sends the start-up ping. Without a console LOCAL stays disabled.
    void StartUp(const std::string& pingHost = DefaultPingHost());
    // From WM_DESTROY: stops the monitor, then clears, reverts and closes the console.
    void Shutdown();
    // LOCAL (1004) clicked: starts a run and returns when its overlay has closed. Ignored while the overlay
    // of a run is open, and once the program is closing.
    void OnBnClickedLocal();
    // The main window is closing (its WM_CLOSE, from CLOSE or from the system): a run in progress is given
    // up so that the window's loop, which waits under the overlay's, can end at once. Open prompts end, no
    // result of the run is shown or sent any more, the overlay closes and the monitor ends at its next step;
    // the running command itself ends with the console at Shutdown.
    void EndForClose();

    // --- What the panel reads ---
    // CLOSE asks the problem-solving feedback question only while this is set; success clears it.
    bool OfferFeedbackOnClose() const { return Snapshot().offerFeedbackOnClose; }
    // The run state as one whole, taken under its lock.
    RepairRunState Snapshot() const;

private:
    // The tests' one way in (tests/repair): they take monitor steps and hand over console output on their
    // own thread, start a few inner steps on their own and read the run state, which nothing else needs.
    friend class CRepairControllerTestAccess;

    // StopMonitor waits this long for the monitor to end on its own before ending it forcibly. A monitor
    // that is only pausing ends at once; only one inside a prompt or a slow library call is cut off.
    static constexpr uint32_t kMonitorStopWaitMs = 2000;
    // A result record being handed to the feedback library is waited for this long before the monitor is
    // stopped: the library's own limit (3 s for the collector, and the spool) with room to spare.
    static constexpr uint32_t kFeedbackCallLimitMs = 5000;
    static constexpr uint32_t kMonitorStepPauseMs = 1000;
    // The hand-over's ping: its answer counts while its command runs, up to this long; the wait looks at the
    // answer and at the command this often.
    static constexpr uint32_t kPingAnswerLimitMs = 6000;
    static constexpr uint32_t kPingPollMs = 250;
    static constexpr uint32_t kIdleReadingPauseMs = 5000;
    static constexpr uint32_t kBeforeOnlineRepairPauseMs = 10000;
    static constexpr int kIdleReadingsNeeded = 6;
    static constexpr float kIdleCpuLoad = 0.000001f;
    static constexpr int kProcessCheckPercent = 5;     // image-version check above this
    static constexpr int kLocalRefusalPercent = 2;     // sfc ended below this with little output: refused
    static constexpr int kLocalOutputEndBytes = 3000;  // sfc ended with more output than this: it ran
    static constexpr int kLocalEstimateLimit = 99;
    static constexpr int kLocalStepsPerPercent = 7;  // the estimate grows by one percent every 7 steps
    static constexpr int kOnlineSilenceTicks = 60;   // DISM silent while m_tick is above this: failure
    // DISM still running this many steps (two hours) after it was sent: given up as the online failure.
    static constexpr int kOnlineLimitSteps = 7200;
    // A command counts as ended once the console has found no process of it at this many steps in a row:
    // output written just before the process ended may still be in the pipe at the first of them.
    static constexpr int kCommandEndSteps = 2;
    static constexpr int kResultAnswerKind = 1;  // solved

    // --- The monitor thread ---
    // The EventThreadCallback of the monitor; the context is the controller.
    static bool MonitorStepCallback(void* context);
    void StartMonitor();
    void StopMonitor();
    // One monitor step: AdvanceSequence, AdvanceLocalProgress, a 1000 ms pause. False when a stop was
    // requested during one of its pauses, which ends the monitor thread.
    bool MonitorStep();
    // False when a stop was requested during one of its pauses (the step then ends at once).
    bool AdvanceSequence();
    // The local repair while sfc's command runs: its end completes the repair, or fails it when sfc stopped
    // at once.
    void CheckLocalCommand();
    // The online repair while DISM's command runs: its end decides (success after its 100.0 frame, else the
    // online failure); two hours without its end are the online failure.
    void CheckOnlineCommand();
    void OnOnlineCommandEnded();
    // DISM succeeded: the run's success, or sfc once more when the first sfc left files unrepaired.
    void OnOnlineSucceeded();
    void StartSecondLocalRepair();
    // True once the running command was found ended at kCommandEndSteps steps in a row.
    bool CommandEnded();
    uint8_t QueryProcessState();
    // The hand-over after a completed local repair; false when a stop cut one of its pauses.
    bool HandOver();
    // The hand-over's ping: its answer is read only during this wait, which ends with the first echo reply,
    // with the ping's command or after kPingAnswerLimitMs.
    bool WaitForPingAnswer();
    bool IdleWait(const std::string& systemName);
    void StartOnlineRepair();
    // The timed estimate of the local repair, and the silence limit of the online one.
    bool AdvanceLocalProgress();

    // --- Results (monitor or output thread). Only the first result of a local repair, of the hand-over's
    // network check and of an online repair shows a prompt; a later one for the same repair shows nothing,
    // and only the network notice still makes its state changes (phase, console, LOCAL). ---
    // True for the first result of the given repair since it started: PhaseLocalRepair, PhaseNetworkCheck
    // (the hand-over's network notice, a result of its own after the Windows 7 success) or PhaseOnlineRepair.
    // The result's changes of the run state are made with the claim, in the same hold of the lock.
    template <typename Change>
    bool ClaimResult(RepairPhase resultOf, Change&& change);
    void OnLocalFailed();
    void OnOnlineFailed();
    void OnNetworkMissing();
    // sfc found a repair waiting for a restart: the user is told to restart, nothing else runs.
    void OnRestartPending();
    // sfc, run again after DISM, still could not repair some files (or perform the operation).
    void OnStillUnrepaired();
    // Windows 7's DISM does not know /RestoreHealth; after the success at the hand-over that ends the run
    // without a word.
    void OnOnlineEndedQuietly();
    // DISM printed an error; its code is complete once the text after it has arrived.
    void OnDismError(const std::string& code, bool codeComplete);
    // Ends a run that did not succeed: its status text, its prompt, then the overlay, the console and LOCAL.
    void EndRunWithPrompt(std::wstring_view name, std::wstring_view text);
    // The end of a run the user started: LOCAL is usable again.
    void EndRun();
    // resultOf: PhaseLocalRepair for the success at the hand-over on Windows 7, PhaseOnlineRepair otherwise.
    void OnRepairSucceeded(RepairPhase resultOf);
    bool OnLocalFinished();
    void SendResultFeedback();

    // --- Console output (the console library's output thread) ---
    // The console output callback; the context is the controller.
    static int __cdecl ConsoleOutputCallback(const char* data, int length, void* context);
    bool OnConsoleOutput(const char* bytes, int length);
    void PublishOnlinePercent(std::string numberText);

    // --- Helpers ---
    void SendPing();
    void CloseExecutePrompt();
    // name: what the trace calls the prompt.
    void ShowPrompt(std::wstring_view name, std::wstring_view text);
    void ClearConsole();
    bool SendCommand(std::string_view command);
    void PublishPercent(int percent);

    IRepairConsole& m_consoleApi;
    IRepairPresenter& m_presenter;
    IFeedbackSender& m_feedback;
    ILocalButton& m_localButton;
    CProgressState& m_progress;
    std::string m_pingHost;

    // The run state, written by the user-interface, monitor and output threads: every read and write of it,
    // of the readers of sfc's and DISM's output streams and of DISM's error code and percentage text is made
    // under m_stateLock. Nothing is called out of the controller while it is held.
    [[nodiscard]] CRobustMutex::Guard LockState() const { return m_stateLock.Lock(); }
    CRobustMutex m_stateLock;
    RepairRunState m_state;
    CSfcVerdictReader m_sfcReader;
    CDismOutputReader m_dismReader;
    std::string m_dismErrorCode;
    std::string m_onlinePercentText;
    std::wstring m_windowsFolder;  // the system's Windows folder, for the CBS log's place

    // The overlay of the latest run; replaced on the user-interface thread while other threads may close it.
    CRobustMutex m_overlayLock;
    std::shared_ptr<IExecuteOverlay> m_executePrompt;

    CEventThread m_monitor;
    std::unique_ptr<IMonitorClock> m_ownClock;
    IMonitorClock* m_clock;
};
