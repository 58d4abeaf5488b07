#pragma once
// One command line running hidden as cmd.exe /D /S /C "<command>" in the Windows folder, with the system's
// fixed environment and the servicing tools named by their full paths (CToolCommand), with every process it
// starts in one job and its stdout and stderr on one pipe that the session's reader reads.
#include <windows.h>

#include <memory>
#include <string>

#include "libs/common/CUniqueHandle.h"

class CConsoleCommand {
public:
    // Starts the command; null on failure. `nativeSystemFolder`: a 32-bit process starts the native cmd.exe,
    // so the command finds the native tools.
    static std::unique_ptr<CConsoleCommand> Start(const std::wstring& command, bool nativeSystemFolder);

    ~CConsoleCommand();
    CConsoleCommand(const CConsoleCommand&) = delete;
    CConsoleCommand& operator=(const CConsoleCommand&) = delete;

    // Read end of the output pipe, opened for overlapped reads.
    HANDLE Output() const { return m_output.Get(); }
    // Ends every process of the command and waits (a bounded time) until they are gone.
    void Kill();
    // True while a process of the command is alive.
    bool IsAlive() const;
    DWORD ProcessId() const { return m_processId; }

private:
    CConsoleCommand() = default;
    bool Launch(const std::wstring& commandLine, bool nativeSystemFolder, HANDLE input, HANDLE output);

    CUniqueHandle m_job;
    CUniqueHandle m_process;
    CUniqueHandle m_output;
    DWORD m_processId = 0;
    bool m_inJob = false;
};
