/*
 * Passes each call straight to the matching library function and turns its status answers into
 * bool, where nonzero means true. The class stores no console number: the caller keeps what Open
 * returned and gives it to the other calls until Close.
 */
#include "mainwindow/CSfcRepairConsole.h"

#include <type_traits>

#include "libs/CorvaneSfcRepair/CorvaneSfcRepair.h"

static_assert(std::is_same_v<ConsoleOutputCallback, SfcOutputCallback>,
              "the controller's output callback must be callable by the library as it is");

uint32_t CSfcRepairConsole::Open() { return sfc_Repair_Open(); }

bool CSfcRepairConsole::SetOutputCallback(uint32_t console, ConsoleOutputCallback callback, void* context) {
    return sfc_Repair_DataCallBack_Log(console, callback, context) != 0;
}

// The length counts the terminator: the controller passes the text's size plus one, so 4
// characters come with 5.
bool CSfcRepairConsole::CmdSend(uint32_t console, const char* command, int lengthWithNul) {
    return sfc_Repair_CmdSend(console, command, lengthWithNul) != 0;
}

bool CSfcRepairConsole::CmdClear(uint32_t console) { return sfc_Repair_CmdClear(console) != 0; }

bool CSfcRepairConsole::Wow64DisableWow64Fs(uint32_t console) {
    return sfc_Repair_Wow64DisableWow64Fs(console) != 0;
}

bool CSfcRepairConsole::Wow64RevertWow64Fs(uint32_t console) {
    return sfc_Repair_Wow64RevertWow64Fs(console) != 0;
}

// Not converted to bool; the controller counts 0 as a look at an ended command.
uint8_t CSfcRepairConsole::GetProcessState(uint32_t console) { return sfc_Repair_GetProcessState(console); }

double CSfcRepairConsole::GetProcessCpuInfo(uint32_t console, const wchar_t* imageName) {
    return sfc_Repair_GetProcessCpuInfo(console, imageName);
}

// The controller passes 255 for its zeroed buffer of 256 bytes, which keeps the last byte a
// terminator.
bool CSfcRepairConsole::GetSystemName(uint32_t console, char* buffer, int bufferSize) {
    return sfc_Repair_GetSystemName(console, buffer, bufferSize) != 0;
}

bool CSfcRepairConsole::Close(uint32_t console) { return sfc_Repair_Close(console) != 0; }
