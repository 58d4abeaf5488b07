#pragma once
// RepairRunState: the run state of the repair controller, written by the user-interface, monitor and output
// threads under the controller's one lock and read whole as a snapshot.
#include <cstdint>

#include "repair/CSfcVerdictReader.h"

// What the console is doing; selects how output and monitor steps are handled.
enum RepairPhase : int32_t {
    PhaseLocalRepair = 1,   // sfc runs
    PhaseOnlineRepair = 2,  // DISM runs
    PhaseNetworkCheck = 3,  // ping runs
    PhaseIdle = 4,          // nothing runs
};

// Whether the click has sent sfc; the monitor judges its command only once the click has decided.
enum LocalCommand : int32_t { LocalCommandPending, LocalCommandSent, LocalCommandNotSent };

// Plain values only: a snapshot is a copy that allocates nothing.
struct RepairRunState {
    uint32_t console = 0;
    RepairPhase phase = PhaseIdle;
    bool closing = false;      // the main window is closing: no new run, result or prompt
    bool overlayOpen = false;  // a click is being handled or its overlay is up
    // A run the user started has not ended yet (also while the Windows 7 hand-over goes on after its
    // success).
    bool runActive = false;
    // The local repair: its timed estimate, and what this run's sfc has printed so far (bytes in all, and
    // whether one piece was longer than 3000).
    bool localRunning = false;
    int32_t localPercent = 0;
    int32_t tick = 0;
    LocalCommand localCommand = LocalCommandPending;
    int64_t localOutputBytes = 0;
    bool localLongPiece = false;
    // 1: the first sfc of the run; 2: sfc again after DISM.
    int32_t localPass = 1;
    // sfc's verdict of the running local repair, and that of the run's first sfc.
    SfcVerdict sfcVerdict = SfcVerdict::None;
    SfcVerdict firstVerdict = SfcVerdict::None;
    // The running command: the console's last report of its process, and the steps in a row that found none.
    uint8_t processState = 0;
    int32_t commandEndSteps = 0;
    // The network check.
    bool networkAvailable = false;
    // The online repair: no output of DISM yet, steps since it was sent, its image version, its 100.0 frame
    // and an error seen.
    bool onlineRunning = false;
    bool awaitingOnlineOutput = false;
    int32_t onlineSteps = 0;
    bool imageVersionSeen = false;
    bool hundredSeen = false;
    bool dismError = false;
    // The success at the hand-over on Windows 7 was given: DISM's "unknown option" then ends the run quietly.
    bool windows7Run = false;
    // The first result of each repair claims it; a later one shows nothing.
    bool localResultGiven = false;
    bool networkResultGiven = false;
    bool onlineResultGiven = false;
    bool recordPending = false;  // a success is being shown and its record sent
    // CLOSE asks the problem-solving feedback question only while this is set; success clears it.
    bool offerFeedbackOnClose = true;
    // Set by the panel: its scale factor for the prompts, and the service client found at start-up.
    float scale = 1.0f;
    int32_t deviceType = 0;

    // A click has taken a run that has not ended: its overlay is open from the click on, the run active from
    // soon after until its end.
    bool RunClaimed() const { return overlayOpen || runActive; }
};
