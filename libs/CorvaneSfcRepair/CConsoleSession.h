#pragma once
// A repair console: runs one command at a time and hands its output, piece by piece, to the registered
// callback on a reader thread of its own.
//
// Ordering guarantees that callers rely on:
// - pieces reach the callback in the order written, none lost; while the callback blocks, output waits in the
//   pipe (the writer blocks), so a callback may show a modal prompt for minutes;
// - after Clear (or a Send that replaces a running command) returns, no piece of the ended command reaches
// the
//   callback any more; after Close returns, no callback runs at all;
// - Clear, Close and Send may be called from inside the callback: on the reader thread they never wait for
// the
//   reader itself.
#include <windows.h>

#include <memory>
#include <string>

#include "libs/CorvaneSfcRepair/CorvaneSfcRepair.h"
#include "libs/common/CUniqueHandle.h"

class CConsoleCommand;

class CConsoleSession {
public:
    // Starts the session's reader thread; null on failure.
    static std::shared_ptr<CConsoleSession> Create();
    ~CConsoleSession();
    CConsoleSession(const CConsoleSession&) = delete;
    CConsoleSession& operator=(const CConsoleSession&) = delete;

    // Once it returns (off the reader thread), the previous callback and context are no longer used.
    void SetCallback(SfcOutputCallback callback, void* context);
    // Runs the command (text in the system's ANSI code page); a command still running is ended first.
    bool Send(const std::string& command);
    // Ends the running command, if any.
    bool Clear();
    // Ends everything; the session cannot be used afterwards.
    bool Close();
    bool IsProcessAlive();
    // Later commands start from the native system folder (a 32-bit process on 64-bit Windows); false when
    // that is impossible.
    bool UseNativeSystemFolder(bool native);

private:
    CConsoleSession() = default;
    void ReadOutput();
    void Deliver(const std::shared_ptr<CConsoleCommand>& command, const char* data, DWORD length);
    void EndCommand(const std::shared_ptr<CConsoleCommand>& command);
    bool OnReaderThread() const { return GetCurrentThreadId() == m_readerThreadId; }

    SRWLOCK m_lock = SRWLOCK_INIT;
    // Everything below is guarded by m_lock.
    std::shared_ptr<CConsoleCommand> m_current;
    std::shared_ptr<CConsoleCommand> m_delivering;  // command whose piece the callback has now
    unsigned long long m_deliveries = 0;            // pieces handed to the callback so far
    SfcOutputCallback m_callback = nullptr;
    void* m_context = nullptr;
    bool m_closed = false;
    bool m_native = false;

    CUniqueHandle m_wake;           // auto-reset: the reader looks at m_current and m_closed again
    CUniqueHandle m_deliveryEnded;  // manual-reset: set whenever no piece is being delivered
    CUniqueHandle m_reader;
    DWORD m_readerThreadId = 0;
};
