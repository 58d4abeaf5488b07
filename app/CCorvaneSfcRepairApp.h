#pragma once
// CCorvaneSfcRepairApp: the process itself — the agreement first, then (if accepted) the main window,
// with GDI+ started where a picture first needs it and shut down at the end.
#include <windows.h>

#include "framework/CWinApp.h"

class CCorvaneSfcRepairApp : public CWinApp {
public:
    CCorvaneSfcRepairApp();

    // Runs the whole interactive life of the program and returns FALSE, so no message loop of the
    // application's own follows: the two modal frames are the program's life.
    BOOL InitInstance() override;
    // Shuts GDI+ down if it was started; the base result is the exit code.
    int ExitInstance() override;
};
