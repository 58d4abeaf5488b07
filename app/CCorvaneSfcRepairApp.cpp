#include "app/CCorvaneSfcRepairApp.h"

#include <commctrl.h>

#include "controls/GdiplusOnDemand.h"
#include "dialogs/CUsageArgeementsDlg.h"
#include "mainwindow/CCorvaneSfcRepairDlg.h"
#include "selfremoval/OwnFolderRemoval.h"

// The one application object, made during static initialisation.
CCorvaneSfcRepairApp theApp;

CCorvaneSfcRepairApp::CCorvaneSfcRepairApp() {
    // Restart-manager support: restart only.
    m_dwRestartManagerSupportFlags = 1;
}

BOOL CCorvaneSfcRepairApp::InitInstance() {
    // The folder the program was started from, held until it ends: the removal at the close works on this
    // folder only, and it cannot be renamed or removed meanwhile.
    OwnFolderRemoval::HoldProgramFolder();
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
