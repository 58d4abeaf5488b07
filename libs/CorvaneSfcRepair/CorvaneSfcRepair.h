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

/* How the console behaves:
 * - Each console runs one command at a time, as cmd.exe /D /S /C "<command>" from the system folder, hidden,
 *   with every process it starts in one job. A command that starts with sfc, dism or ping runs that tool by
 *   its full path in the system folder. The environment is a fixed one made from the system's own values
 *   (Windows and system folders, Path of those folders only, PATHEXT=.COM;.EXE, TEMP in the Windows folder),
 *   never this process's, which the user's variables shape. Sending a command while another still runs
 *   ends that one first.
 * - Output (stdout and stderr together) reaches the callback on a reader thread of the console's own, one
 *   piece per read of up to 64 KiB, in order, none lost. While the callback blocks, the command waits.
 * - After sfc_Repair_CmdClear (or a CmdSend that replaced a command) returns, no piece of the ended command
 *   reaches the callback; after sfc_Repair_Close returns, no callback runs at all. Both may be called from
 *   inside the callback. Called elsewhere they wait for a piece the callback holds, serving messages sent
 *   to the waiting thread meanwhile.
 * - Once sfc_Repair_DataCallBack_Log returns, the previous callback and context are no longer used.
 * - sfc_Repair_Wow64DisableWow64Fs makes later commands start from the native system folder (a 32-bit
 *   process on 64-bit Windows): redirection is switched off only around the start of each command, never
 *   left off on the caller's thread. Nonzero where that is possible or no redirection exists; Revert
 *   undoes it.
 * - sfc_Repair_GetProcessState: 1 while a process of the running command is alive.
 * - sfc_Repair_GetProcessCpuInfo: share of all processors (0 to 1) used by the processes with that image
 *   name, measured over half a second (the call takes that long); 0 when none runs.
 * - sfc_Repair_GetSystemName: "Microsoft Windows 7" on Windows 7 (version 6.1, a workstation), whatever
 *   its product name; elsewhere the product name in the ANSI code page. Returns the length, or 0 (and an
 *   empty string) when it cannot be read or does not fit whole.
 * Every call with a handle that is not open returns 0. */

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
/* 0..1 of the machine */
SFC_REPAIR_API double __cdecl sfc_Repair_GetProcessCpuInfo(uint32_t console, const wchar_t* imageName);
SFC_REPAIR_API int __cdecl sfc_Repair_GetSystemName(uint32_t console, char* buffer, int bufferSize);
SFC_REPAIR_API int __cdecl sfc_Repair_Close(uint32_t console);

#ifdef __cplusplus
}
#endif
#endif
