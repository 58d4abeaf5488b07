#pragma once
// ChildProcess: a program under test, started inside a job that ends it (and every process it started)
// when this object goes away, so no orphan keeps a test's output open.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "libs/common/CUniqueHandle.h"

namespace windriver {

class ChildProcess {
public:
    struct Options {
        std::wstring workDir;           // empty: the caller's current folder
        bool inheritStdHandles = true;  // false: the program's standard handles go to NUL
        // Inheritable handles that replace the standard input / output (and error) when set.
        HANDLE stdInput = nullptr;
        HANDLE stdOutput = nullptr;
        // A console program gets a console without a window (and without a console window of Wine's).
        bool hideConsole = true;
        // The program's whole environment: "name=value" strings, each ended by a NUL, and a NUL after the
        // last. Empty: the caller's environment.
        std::wstring environment;
    };

    ChildProcess() = default;
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;
    ~ChildProcess();

    // `commandLine` as CreateProcess takes it (program first). False with LastError() set on failure.
    bool Start(const std::wstring& commandLine, const Options& options);
    bool Start(const std::wstring& commandLine) { return Start(commandLine, Options{}); }

    bool IsStarted() const { return static_cast<bool>(m_process); }
    DWORD Id() const { return m_pid; }
    HANDLE Process() const { return m_process.Get(); }
    DWORD LastError() const { return m_error; }

    // The exit code once the program has ended within the time-out.
    std::optional<DWORD> WaitExit(uint32_t timeoutMs) const;
    bool IsRunning() const { return IsStarted() && !WaitExit(0); }
    // Waits until the program and every process it started have ended (the program alone may end first and
    // leave a helper it started running).
    bool WaitAllEnded(uint32_t timeoutMs) const;
    // Ends the program and everything it started, and waits until they are gone.
    void Kill();

private:
    CUniqueHandle m_job;
    CUniqueHandle m_process;
    DWORD m_pid = 0;
    DWORD m_error = 0;
};

}  // namespace windriver
