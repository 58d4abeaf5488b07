#include "libs/CorvaneSfcRepair/CConsoleSession.h"

#include <vector>

#include "libs/CorvaneSfcRepair/CConsoleCommand.h"
#include "libs/CorvaneSfcRepair/CWow64Redirection.h"
#include "libs/common/ModuleThread.h"
#include "libs/common/TextCodec.h"
#include "libs/common/Trace.h"

namespace {

constexpr DWORD kReadSize = 64 * 1024;

// Waits for `handle` while serving messages that other threads send to this one: a callback on the reader
// thread may SendMessage to the very thread that waits here for it.
void WaitServingSentMessages(HANDLE handle) {
    for (;;) {
        DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, 0);
        if (result != WAIT_OBJECT_0 + 1) { return; }
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

std::wstring Widen(const std::string& text) { return ToWide(text, CP_ACP); }

// RAII for the session lock.
class CLockGuard {
public:
    explicit CLockGuard(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~CLockGuard() { ReleaseSRWLockExclusive(&m_lock); }
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;

private:
    SRWLOCK& m_lock;
};

}  // namespace

std::shared_ptr<CConsoleSession> CConsoleSession::Create() {
    std::shared_ptr<CConsoleSession> session(new CConsoleSession());
    session->m_wake.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    session->m_deliveryEnded.Reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    if (!session->m_wake || !session->m_deliveryEnded) {
        trace::Write(L"console library: session events not made, error ", ::GetLastError());
        return nullptr;
    }
    // The reader holds the library loaded until it has left its code, and the session until it has read all.
    // Nothing may leave it; the session then simply delivers no more output.
    session->m_reader = StartModuleThread(
        L"console-reader", [session] { session->ReadOutput(); }, &session->m_readerThreadId);
    if (!session->m_reader) {
        trace::Write(L"console library: reader thread not started, error ", ::GetLastError());
        return nullptr;
    }
    return session;
}

CConsoleSession::~CConsoleSession() = default;

void CConsoleSession::SetCallback(SfcOutputCallback callback, void* context) {
    unsigned long long changedAt = 0;
    {
        CLockGuard guard(m_lock);
        m_callback = callback;
        m_context = context;
        changedAt = m_deliveries;
    }
    // The caller may release the old context once this returns: a piece it is being handed now ends first.
    if (OnReaderThread()) { return; }
    for (;;) {
        {
            CLockGuard guard(m_lock);
            if (!m_delivering || m_deliveries != changedAt) { return; }
        }
        WaitServingSentMessages(m_deliveryEnded.Get());
    }
}

bool CConsoleSession::UseNativeSystemFolder(bool native) {
    bool possible = true;
    if (native && CWow64Redirection::ProcessIsRedirected()) {
        // Proves now, on this thread, that commands can be started from the native folder.
        CWow64Redirection probe(true);
        possible = probe.Native();
    }
    CLockGuard guard(m_lock);
    if (m_closed) { return false; }
    m_native = native && possible;
    return possible;
}

bool CConsoleSession::Send(const std::string& command) {
    bool native = false;
    {
        CLockGuard guard(m_lock);
        if (m_closed) { return false; }
        native = m_native;
    }
    Clear();
    std::shared_ptr<CConsoleCommand> started(CConsoleCommand::Start(Widen(command), native).release());
    if (!started) { return false; }
    std::shared_ptr<CConsoleCommand> replaced;
    {
        CLockGuard guard(m_lock);
        if (m_closed) {
            replaced = started;
        } else {
            replaced = std::exchange(m_current, started);
        }
    }
    SetEvent(m_wake.Get());
    if (replaced) {
        // Another thread sent a command at the same moment, or the session was closed meanwhile.
        EndCommand(replaced);
    }
    return replaced != started;
}

bool CConsoleSession::Clear() {
    std::shared_ptr<CConsoleCommand> ended;
    {
        CLockGuard guard(m_lock);
        ended = std::move(m_current);
        m_current.reset();
    }
    if (ended) {
        SetEvent(m_wake.Get());
        EndCommand(ended);
    }
    return true;
}

// The command is no longer m_current, so the reader delivers nothing more of it; what remains is a piece the
// callback may hold right now (unless the callback is the caller).
void CConsoleSession::EndCommand(const std::shared_ptr<CConsoleCommand>& command) {
    command->Kill();
    if (OnReaderThread()) { return; }
    for (;;) {
        {
            CLockGuard guard(m_lock);
            if (m_delivering != command) { return; }
        }
        WaitServingSentMessages(m_deliveryEnded.Get());
    }
}

bool CConsoleSession::Close() {
    std::shared_ptr<CConsoleCommand> ended;
    {
        CLockGuard guard(m_lock);
        if (m_closed) { return false; }
        m_closed = true;
        ended = std::move(m_current);
        m_current.reset();
        m_callback = nullptr;
        m_context = nullptr;
    }
    SetEvent(m_wake.Get());
    if (ended) { ended->Kill(); }
    if (!OnReaderThread()) { WaitServingSentMessages(m_reader.Get()); }
    return true;
}

bool CConsoleSession::IsProcessAlive() {
    std::shared_ptr<CConsoleCommand> current;
    {
        CLockGuard guard(m_lock);
        current = m_current;
    }
    return current && current->IsAlive();
}

void CConsoleSession::ReadOutput() {
    std::vector<char> buffer(kReadSize);
    CUniqueHandle readDone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!readDone) { return; }
    std::shared_ptr<CConsoleCommand> attached;
    bool pending = false;
    bool ended = false;  // the attached command's output is at its end
    OVERLAPPED overlapped = {};

    auto cancelPending = [&] {
        if (pending) {
            CancelIoEx(attached->Output(), &overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(attached->Output(), &overlapped, &ignored, TRUE);
            pending = false;
        }
    };

    for (;;) {
        std::shared_ptr<CConsoleCommand> wanted;
        {
            CLockGuard guard(m_lock);
            if (m_closed) { break; }
            wanted = m_current;
        }
        if (wanted != attached) {
            cancelPending();
            attached = wanted;
            ended = false;
        }
        if (attached && !pending && !ended) {
            overlapped = {};
            overlapped.hEvent = readDone.Get();
            ResetEvent(readDone.Get());
            if (ReadFile(attached->Output(), buffer.data(), kReadSize, nullptr, &overlapped) ||
                GetLastError() == ERROR_IO_PENDING) {
                pending = true;
            } else {
                ended = true;  // every writer has closed the pipe
            }
        }
        HANDLE waits[2] = {m_wake.Get(), readDone.Get()};
        WaitForMultipleObjects(pending ? 2 : 1, waits, FALSE, INFINITE);
        if (pending && WaitForSingleObject(readDone.Get(), 0) == WAIT_OBJECT_0) {
            pending = false;
            DWORD got = 0;
            if (GetOverlappedResult(attached->Output(), &overlapped, &got, FALSE)) {
                if (got > 0) { Deliver(attached, buffer.data(), got); }
            } else if (GetLastError() != ERROR_OPERATION_ABORTED) {
                ended = true;
            }
        }
    }
    cancelPending();
}

void CConsoleSession::Deliver(const std::shared_ptr<CConsoleCommand>& command, const char* data,
                              DWORD length) {
    SfcOutputCallback callback = nullptr;
    void* context = nullptr;
    {
        CLockGuard guard(m_lock);
        if (m_closed || m_current != command || !m_callback) { return; }
        callback = m_callback;
        context = m_context;
        m_delivering = command;
        ++m_deliveries;
        ResetEvent(m_deliveryEnded.Get());
    }
    try {
        callback(data, static_cast<int>(length), context);
    } catch (...) {
        // The caller's exception must not end the reader.
    }
    CLockGuard guard(m_lock);
    m_delivering.reset();
    SetEvent(m_deliveryEnded.Get());
}
