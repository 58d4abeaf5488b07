/* CorvaneSfcRepair.dll: runs command lines in a hidden console and hands their output back.
 * C ABI, __cdecl, undecorated names on i686 and x86_64 alike; no exception leaves an entry point. */
#ifndef CORVANE_SFC_REPAIR_H
#define CORVANE_SFC_REPAIR_H

#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef CORVANE_SFC_REPAIR_BUILD
#define SFC_REPAIR_API __declspec(dllexport)
#else
#define SFC_REPAIR_API __declspec(dllimport)
#endif

/* Receives one piece of console output (bytes in the console's code page, not NUL-terminated).
 * Returns nonzero when the piece was handled. Called on a thread of the library's own. */
typedef int(__cdecl* SfcOutputCallback)(const char* data, int length, void* context);

SFC_REPAIR_API uint32_t __cdecl sfc_Repair_Open(void); /* 0: failed */
SFC_REPAIR_API int __cdecl sfc_Repair_DataCallBack_Log(uint32_t console, SfcOutputCallback callback,
                                                       void* context);
SFC_REPAIR_API int __cdecl sfc_Repair_CmdSend(uint32_t console, const char* command, int lengthWithNul);
SFC_REPAIR_API int __cdecl sfc_Repair_CmdClear(uint32_t console);
SFC_REPAIR_API int __cdecl sfc_Repair_Wow64DisableWow64Fs(uint32_t console); /* nonzero: redirection is off */
SFC_REPAIR_API int __cdecl sfc_Repair_Wow64RevertWow64Fs(uint32_t console);
SFC_REPAIR_API unsigned char __cdecl sfc_Repair_GetProcessState(uint32_t console); /* 0: no process alive */
SFC_REPAIR_API double __cdecl sfc_Repair_GetProcessCpuInfo(uint32_t console,
                                                           const wchar_t* imageName); /* 0..1 of the machine */
SFC_REPAIR_API int __cdecl sfc_Repair_GetSystemName(uint32_t console, char* buffer, int bufferSize);
SFC_REPAIR_API int __cdecl sfc_Repair_Close(uint32_t console);

#ifdef __cplusplus
}
#endif
#endif
