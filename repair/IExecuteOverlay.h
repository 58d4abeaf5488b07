#pragma once
// IExecuteOverlay: the execute prompt overlay of one repair run (CExecutePromptDlg in the program). It shows
// the shared progress state (CProgressState) by itself.
//
// Contract of the window side:
// - RunOverlay() is called once, on the user-interface thread: it creates the overlay window, runs its modal
//   loop and returns only when the overlay has closed (its modal result is not used).
// - CloseOverlay() may be called from any thread, any number of times, before, during or after RunOverlay().
//   It is synchronous: while the window exists it sends WM_CLOSE_EXECUTE_PROMPT to the overlay's frame and
//   returns when that has been handled. It must never hang and never be lost:
//     * before the window exists (RunOverlay not yet called, or still creating it), the request is
//       remembered and RunOverlay() closes the window as soon as it appears (or returns without showing it);
//     * after the window is gone it does nothing and returns at once.
// - The controller keeps the object after the window has closed and releases it when the next run starts,
//   possibly on another thread than the one that ran it.
class IExecuteOverlay {
public:
    virtual ~IExecuteOverlay() = default;

    virtual void RunOverlay() = 0;
    virtual void CloseOverlay() = 0;
};
