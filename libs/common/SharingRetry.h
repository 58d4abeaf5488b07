#pragma once
// Another program looking at a file at that moment (a virus scanner, a backup, an indexer) may hold it open
// for a while; an operation that fails only because of that is tried again rather than given up.
#include <windows.h>

// A failure that says only "someone else has the file open or locked just now".
inline bool IsSharingConflict(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Calls `attempt` (returns true on success) until it succeeds, fails for any other reason, or has been
// retried `retries` times with `pauseMs` between; the last error is the last attempt's. By default about two
// seconds, long enough for a scanner to let go.
template <class Attempt>
bool RetryWhileShared(Attempt&& attempt, int retries = 100, DWORD pauseMs = 20) {
    for (int tried = 0;; ++tried) {
        if (attempt()) { return true; }
        if (tried >= retries || !IsSharingConflict(::GetLastError())) { return false; }
        ::Sleep(pauseMs);
    }
}
