#pragma once
// The start-up version check: when the feedback library reports a newer version of this tool, the user is
// told where to get it and the process ends, before the main window ever shows.
#include <optional>

class CFeedbackLibrary;

// GetToolIsNewVersion's answer when a newer version exists; any other answer lets the tool run.
inline constexpr int kNewerVersionExists = 3;

// What the user is told about a newer version, chosen by the device type of the service client found at
// start.
struct UpdateNotice {
    const wchar_t* message;
    int promptKind;            // 1 Yes (the service client updates the tool), 3 Confirm (no client)
    bool openDownloadAddress;  // after the prompt: only without a client is the download address opened
};

// The notice for a version-check result and device type; none when the result is not kNewerVersionExists.
std::optional<UpdateNotice> UpdateNoticeFor(int versionResult, int deviceType);

// How the process ends after the notice: EndProcessNow in the program; tests pass their own.
using ProcessExit = void (*)(int exitCode);

// Asks the library whether a newer version exists. Returns true when the tool may go on. Otherwise shows the
// notice in a prompt at `scale`, opens the download address where the notice says so, and ends the process
// with exit code 0 through `exitProcess`; false is returned only when that returns.
bool CheckForNewVersion(CFeedbackLibrary& library, int deviceType, float scale,
                        ProcessExit exitProcess = nullptr);
