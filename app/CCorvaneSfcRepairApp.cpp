#include "app/CCorvaneSfcRepairApp.h"

#include <commctrl.h>

#include "controls/GdiplusOnDemand.h"
#include "dialogs/CUsageArgeementsDlg.h"
#include "mainwindow/CCorvaneSfcRepairDlg.h"

// The one application object, made during static initialisation.
CCorvaneSfcRepairApp theApp;

CCorvaneSfcRepairApp::CCorvaneSfcRepairApp() {
    // Restart-manager support: restart only.
    m_dwRestartManagerSupportFlags = 1;
}

BOOL CCorvaneSfcRepairApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);

    CWinApp::InitInstance();

    // GDI+ starts at its first use (controls/GdiplusOnDemand.h): the agreement and the main window at the
    // design size do without it.

    // The agreement binds the feedback library while it initialises and may end the process there.
    CUsageArgeementsDlg agreement;
    const INT_PTR accepted = agreement.DoModal();
    if (accepted == IDOK) {
        CCorvaneSfcRepairDlg mainFrame;
        m_pMainWnd = &mainFrame;
        mainFrame.DoModal();
        m_pMainWnd = nullptr;
    }
    return FALSE;
}

int CCorvaneSfcRepairApp::ExitInstance() {
    ShutdownGdiplusOnDemand();
    return CWinApp::ExitInstance();
}
