#include "app/CCorvaneSfcRepairApp.h"

#include <commctrl.h>

#include "frame/CCorvaneSfcRepairDlg.h"
#include "dialogs/CUsageArgeementsDlg.h"

// The one application object, made during static initialisation.
CCorvaneSfcRepairApp theApp;

CCorvaneSfcRepairApp::CCorvaneSfcRepairApp() {
    // Restart-manager support: restart only.
    m_dwRestartManagerSupportFlags = 1;
    m_gdiplusStartupInput.GdiplusVersion = 1;
    m_gdiplusStartupInput.DebugEventCallback = nullptr;
    m_gdiplusStartupInput.SuppressBackgroundThread = FALSE;
    m_gdiplusStartupInput.SuppressExternalCodecs = FALSE;
}

BOOL CCorvaneSfcRepairApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);

    CWinApp::InitInstance();

    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);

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
    if (m_gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        m_gdiplusToken = 0;
    }
    return CWinApp::ExitInstance();
}
