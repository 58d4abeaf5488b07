#pragma once
// Runs a task on a thread of its own that keeps the library loaded until the task has ended, so that a caller
// may stop waiting for it (a deadline) or not wait at all (background work) without pulling code from under
// it.
#include <windows.h>

#include <functional>

class CDetachedTask {
public:
    // Starts the task and waits for it at most `waitMs` (0: not at all). True when it ended within that time.
    // False also when no thread could be started; then the task has not run.
    static bool Run(std::function<void()> task, DWORD waitMs, bool* started = nullptr);
};
