#include "repair/CEventThread.h"
#include "libs/common/ThreadName.h"

namespace {
// After the thread has marked itself ended it only signals and returns; after a forced end the system needs
// a moment. Either way this bound is never reached in practice.
constexpr DWORD kThreadGoneWaitMs = 1000;
constexpr DWORD kAfterForcedEndMs = 50;
constexpr uint32_t kReleaseWaitMs = 100;
}  // namespace

CEventThread::~CEventThread() {
    if (IsRunning()) { Stop(kReleaseWaitMs); }
}

bool CEventThread::Start(EventThreadCallback callback, void* context) {
    // Replacing the events under a live thread would pull them from under it.
    if (IsRunning()) { return false; }
    for (CUniqueHandle* event : {&m_stopEvent, &m_exitedEvent, &m_runEvent}) {
        event->Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!*event) {
            Stop(kReleaseWaitMs);
            return false;
        }
        ::ResetEvent(event->Get());
    }
    m_callback = callback;
    m_context = context;

    // The thread waits for the stop or run event, and neither is set before Start returns, so storing the
    // handle after creation cannot miss an early end of the thread.
    DWORD threadId = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, &CEventThread::ThreadProc, this, 0, &threadId);
    if (thread == nullptr) {
        Stop(kReleaseWaitMs);
        return false;
    }
    m_threadHandle.Reset(thread);
    m_threadId = threadId;
    m_thread = thread;
    return true;
}

DWORD WINAPI CEventThread::ThreadProc(LPVOID parameter) {
    if (parameter == nullptr) { return 0; }
    auto* self = static_cast<CEventThread*>(parameter);
    NameCurrentThread(L"rz-monitor");
    // Stop comes first: with both events set, the wait reports the lower index and the thread ends.
    const HANDLE waits[2] = {self->m_stopEvent.Get(), self->m_runEvent.Get()};
    for (;;) {
        const DWORD result = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (result == WAIT_OBJECT_0) { break; }
        if (result == WAIT_OBJECT_0 + 1) {
            const EventThreadCallback callback = self->m_callback.load();
            if (callback != nullptr && !callback(self->m_context)) { break; }
        }
    }
    self->m_callback = nullptr;
    self->m_threadId = 0;
    self->m_thread = kNoThread;
    ::ResetEvent(self->m_stopEvent.Get());
    // Last touch of the object: Stop may release everything once this is set.
    ::SetEvent(self->m_exitedEvent.Get());
    return 1;
}

void CEventThread::Stop(uint32_t waitMs) {
    m_callback = nullptr;
    m_threadId = 0;
    if (m_thread.load() != kNoThread) {
        ::SetEvent(m_stopEvent.Get());
        ::WaitForSingleObject(m_exitedEvent.Get(), waitMs);
        ::ResetEvent(m_exitedEvent.Get());
        // Exchange, so that a thread marking itself ended at this very moment is not also ended forcibly.
        const HANDLE thread = m_thread.exchange(kNoThread);
        if (thread != kNoThread) {
            ::TerminateThread(thread, static_cast<DWORD>(-1));
            ::Sleep(kAfterForcedEndMs);
        }
    }
    if (m_threadHandle) {
        ::WaitForSingleObject(m_threadHandle.Get(), kThreadGoneWaitMs);
        m_threadHandle.Reset();
    }
    m_stopEvent.Reset();
    m_exitedEvent.Reset();
    m_runEvent.Reset();
}

bool CEventThread::SetRunning(bool running) {
    if (!IsRunning()) { return false; }
    return (running ? ::SetEvent(m_runEvent.Get()) : ::ResetEvent(m_runEvent.Get())) != FALSE;
}

bool CEventThread::IsRunning() const { return m_thread.load() != kNoThread; }

bool CEventThread::WaitForStop(uint32_t waitMs) const {
    const HANDLE stop = m_stopEvent.Get();
    if (stop == nullptr) {
        ::Sleep(waitMs);
        return false;
    }
    return ::WaitForSingleObject(stop, waitMs) == WAIT_OBJECT_0;
}
