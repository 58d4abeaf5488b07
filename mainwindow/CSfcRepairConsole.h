/*
 * Implements the console interface without state of its own, so the number from Open must
 * accompany the later calls. The controller sets the callback before it sends its first command.
 */
#pragma once
// CSfcRepairConsole: the repair console of CorvaneSfcRepair.dll, called through its import library.
#include "repair/IRepairConsole.h"

class CSfcRepairConsole : public IRepairConsole {
public:
    uint32_t Open() override;
    bool SetOutputCallback(uint32_t console, ConsoleOutputCallback callback, void* context) override;
    bool CmdSend(uint32_t console, const char* command, int lengthWithNul) override;
    bool CmdClear(uint32_t console) override;
    // The controller calls this before a run's first sfc and does not send the command when it
    // fails.
    bool Wow64DisableWow64Fs(uint32_t console) override;
    bool Wow64RevertWow64Fs(uint32_t console) override;
    uint8_t GetProcessState(uint32_t console) override;
    double GetProcessCpuInfo(uint32_t console, const wchar_t* imageName) override;
    bool GetSystemName(uint32_t console, char* buffer, int bufferSize) override;
    bool Close(uint32_t console) override;
};
