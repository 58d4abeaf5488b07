#pragma once
// CEventThread: worker thread that calls one callback over and over while its run event is set, until it is
// stopped or the callback asks to end.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "libs/common/CUniqueHandle.h"

// Called on the worker thread with the context given to Start; true to go on, false to end the thread.
using EventThreadCallback = bool (*)(void* context);

class CEventThread {
public:
    CEventThread() = default;
    virtual ~CEventThread();
    CEventThread(const CEventThread&) = delete;
    CEventThread& operator=(const CEventThread&) = delete;

    // Creates the stop, exited and run events and the thread, which stays idle until SetRunning(true).
    // False when something cannot be created (what was created is released) or a thread already exists.
    bool Start(EventThreadCallback callback, void* context);
    // Asks the thread to end and waits up to waitMs for it; a thread still alive after that is ended
    // forcibly, followed by a 50 ms pause. Then the events are released. Owner's thread only.
    void Stop(uint32_t waitMs);
    // Sets or resets the run event; false, with nothing done, when no thread exists.
    bool SetRunning(bool running);
    // True while a thread exists (running its callback or idle).
    bool IsRunning() const;
    // For the callback: waits up to waitMs and returns true as soon as a stop was requested, so that the work
    // can end on its own before Stop's wait runs out. Without a started thread it just sleeps and returns
    // false.
    bool WaitForStop(uint32_t waitMs) const;

private:
    static DWORD WINAPI ThreadProc(LPVOID parameter);

    static inline const HANDLE kNoThread = nullptr;

    std::atomic<DWORD> m_threadId{0};
    std::atomic<HANDLE> m_thread{kNoThread};  // the no-thread marker once the thread has ended
    CUniqueHandle m_stopEvent;
    CUniqueHandle m_exitedEvent;
    CUniqueHandle m_runEvent;
    std::atomic<EventThreadCallback> m_callback{nullptr};
    void* m_context = nullptr;
    CUniqueHandle m_threadHandle;  // keeps the thread's handle until Stop, whichever way the thread ended
};
