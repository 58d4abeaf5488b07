#pragma once
// CWinApp: the one application object. The program's entry point runs InitInstance, then Run only when
// InitInstance returned TRUE, then ExitInstance, whose result is the process exit code.
#include <windows.h>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int Run();  // a plain message loop; ends at WM_QUIT
    virtual int ExitInstance();

    HICON LoadIcon(UINT id) const;

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;
    int m_exitCode = 0;  // returned by the base ExitInstance
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();  // the application's main window object, from any thread
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();  // where templates, strings, icons and PNGs are looked up
void AfxSetResourceHandle(HINSTANCE module);

// Runs the application object (called by the framework's wWinMain; tests may call it directly).
int AfxWinMain(HINSTANCE instance);
