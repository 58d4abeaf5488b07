#pragma once
// IRepairConsole: the repair console library as the controller uses it, one call per entry point of
// CorvaneSfcRepair.dll (CSfcRepairConsole is the real one). Every call but Open takes the handle Open
// returned.
#include <cstdint>

// Receives one piece of console output (bytes in the console's code page, not NUL-terminated) on a thread of
// the library's own; nonzero when handled. Same signature as the library's SfcOutputCallback.
using ConsoleOutputCallback = int(__cdecl*)(const char* data, int length, void* context);

class IRepairConsole {
public:
    virtual ~IRepairConsole() = default;

    // A non-zero handle of a new console; 0 when it cannot be opened.
    virtual uint32_t Open() = 0;
    // Every later piece of output of the console reaches the callback with the context.
    virtual bool SetOutputCallback(uint32_t console, ConsoleOutputCallback callback, void* context) = 0;
    // Runs a command; lengthWithNul is its length in bytes counting the terminating NUL.
    virtual bool CmdSend(uint32_t console, const char* command, int lengthWithNul) = 0;
    // Ends the running command; no more of its output arrives afterwards. May be called from the callback.
    virtual bool CmdClear(uint32_t console) = 0;
    // True when file-system redirection of the 32-bit process is off (or does not exist).
    virtual bool Wow64DisableWow64Fs(uint32_t console) = 0;
    virtual bool Wow64RevertWow64Fs(uint32_t console) = 0;
    // 0 when no process of the running command is alive.
    virtual uint8_t GetProcessState(uint32_t console) = 0;
    // CPU load of the processes with that image name; at or below 0.000001 counts as idle.
    virtual double GetProcessCpuInfo(uint32_t console, const wchar_t* imageName) = 0;
    // Fills buffer with the NUL-terminated product name of the operating system.
    virtual bool GetSystemName(uint32_t console, char* buffer, int bufferSize) = 0;
    // Closes the console; no callback arrives after it returns.
    virtual bool Close(uint32_t console) = 0;
};
