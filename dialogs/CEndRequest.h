#pragma once
// CEndRequest: lets any thread ask a modal window to end at any time, even before its window exists or after
// it is gone. The window publishes itself when it has initialised and withdraws when it is destroyed; a
// request either reaches the published window or is found by it at initialisation, never neither.
#include <windows.h>

#include <mutex>

class CEndRequest {
public:
    // At initialisation: from now on requests reach `window`. True when an end was requested before.
    bool Publish(HWND window);
    // At destruction: from now on requests reach no window.
    void Withdraw();
    bool Requested() const;

    // Remembers the request and posts `message` to the window, if there is one. Posted, never sent: the
    // window's thread may be waiting for the caller's. Under the lock the window cannot be withdrawn in
    // between, so the message reaches this window and no other.
    void RequestByPost(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Remembers the request and sends `message` to the window, if there is one, returning once it has been
    // handled or the window is gone. Each attempt waits `attemptMs` and then checks that the window is still
    // there: a window destroyed while the message is on its way would otherwise keep a plain SendMessage
    // waiting until its thread next looks at its messages, which may be never if that thread waits for this
    // one.
    void RequestBySend(UINT message, UINT attemptMs);

private:
    HWND Published() const;

    mutable std::mutex m_lock;
    bool m_requested = false;  // guarded by m_lock
    HWND m_window = nullptr;   // guarded by m_lock: the window while it can take the request
};
