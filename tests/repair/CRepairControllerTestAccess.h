#pragma once
// CRepairControllerTestAccess: the tests' one way inside the repair controller. The panel needs only the
// controller's public handlers; the tests also take monitor steps and hand over console output on their own
// thread, start a few inner steps alone, and check the run state the sequence keeps to itself.
#include <cstdint>
#include <string>

#include "repair/CEventThread.h"
#include "repair/CRepairController.h"

class CRepairControllerTestAccess {
public:
    // The run state as the threads left it. Each field is read on its own, so the picture is whole only
    // while no other thread changes it: between the steps a test takes itself.
    struct RunState {
        RepairPhase phase;
        bool closing;
        bool overlayOpen;
        // The local repair: its timed estimate, and what sfc has printed so far.
        bool localRunning;
        int32_t localPercent;
        int32_t tick;
        int64_t localOutputBytes;
        bool localLongPiece;
        // The network check.
        bool networkAvailable;
        // The online repair.
        bool imageVersionSeen;
        bool awaitingOnlineOutput;
        bool hundredSeen;
        int32_t onlineSteps;
        std::string onlinePercentText;
        // What sfc concluded: the running one, and the run's first; which sfc of the run runs.
        SfcVerdict sfcVerdict;
        SfcVerdict firstVerdict;
        int32_t localPass;
        // A run the user started has not ended; the success at the hand-over on Windows 7 was given.
        bool runActive;
        bool windows7Run;
    };

    static RunState State(const CRepairController& c) {
        RunState state{c.m_phase.load(),
                       c.m_closing.load(),
                       c.m_overlayOpen.load(),
                       c.m_localRunning.load(),
                       c.m_localPercent.load(),
                       c.m_tick.load(),
                       c.m_localOutputBytes.load(),
                       c.m_localLongPiece.load(),
                       c.m_networkAvailable.load(),
                       c.m_imageVersionSeen.load(),
                       c.m_awaitingOnlineOutput.load(),
                       c.m_hundredSeen.load(),
                       c.m_onlineSteps.load(),
                       {},
                       c.m_sfcVerdict.load(),
                       c.m_firstVerdict.load(),
                       c.m_localPass.load(),
                       c.m_runActive.load(),
                       c.m_windows7Run.load()};
        const auto guard = c.m_progress.LockTexts();
        state.onlinePercentText = c.m_onlinePercentText;
        return state;
    }

    // The monitor thread, for a test clock that parks it and for checking that it ended.
    static const CEventThread& Monitor(const CRepairController& c) { return c.m_monitor; }
    // One monitor step on the caller's thread, as the monitor thread takes it.
    static bool Step(CRepairController& c) { return c.MonitorStep(); }
    // A piece of console output handled on the caller's thread, as the output callback hands it over.
    static bool Output(CRepairController& c, const char* bytes, int length) {
        return c.OnConsoleOutput(bytes, length);
    }
    // The output thread's error check of an online repair, as if it had found the phase just before another
    // thread's result changed it.
    static void CheckOnlineError(CRepairController& c, const std::string& text) {
        CDismOutputReader reader;
        const CDismOutputReader::Findings findings = reader.Read(text);
        if (findings.error) c.OnDismError(findings.errorCode, findings.errorCodeComplete);
    }
    // DISM sent at once, without the local repair and the hand-over before it.
    static void StartOnlineRepair(CRepairController& c) { c.StartOnlineRepair(); }
    // The result record of a success, alone.
    static void SendResultFeedback(CRepairController& c) { c.SendResultFeedback(); }

    static constexpr uint32_t kPingPollMs = CRepairController::kPingPollMs;
};
