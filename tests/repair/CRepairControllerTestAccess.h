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
    // The run state as the threads left it, with DISM's last percentage text, taken in one hold of the lock.
    struct RunState : RepairRunState {
        std::string onlinePercentText;
    };

    static RunState State(const CRepairController& c) {
        RunState state;
        const auto guard = c.LockState();
        static_cast<RepairRunState&>(state) = c.m_state;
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
        if (findings.error) { c.OnDismError(findings.errorCode, findings.errorCodeComplete); }
    }
    // DISM sent at once, without the local repair and the hand-over before it.
    static void StartOnlineRepair(CRepairController& c) { c.StartOnlineRepair(); }
    // The result record of a success, alone.
    static void SendResultFeedback(CRepairController& c) { c.SendResultFeedback(); }

    static constexpr uint32_t kPingPollMs = CRepairController::kPingPollMs;
};
