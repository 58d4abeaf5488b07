#pragma once
// ILocalButton: the LOCAL button (1004) of the main panel, as far as the repair workflow enables it.

class ILocalButton {
public:
    virtual ~ILocalButton() = default;

    // Callable from any thread: the user-interface thread, the monitor thread and the console output thread.
    // From the other threads it should not wait for the user-interface thread (post the change rather than
    // send it): at shutdown that thread waits for the monitor and for the console's output thread. The output
    // thread asks while it holds the run state's lock, so the change must neither wait nor call back.
    virtual void EnableLocal(bool enable) = 0;
};
