// Shows the main frame from the program's own resources, the way start-up does, so that the end-to-end tests
// can measure, drag and close it from outside. Its content is a plain panel from the main panel's template
// with the main panel's drag strip and background: the frame is under test here, not the repair workflow. The
// exit code is the frame's modal result. Usage: frame_pair_host [main | missing-shadow]
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "controls/DrawHelpers.h"
#include "controls/PngResource.h"
#include "frame/CContentDlg.h"
#include "frame/FrameGeometry.h"
#include "framework/CWinApp.h"
#include "framework/GdiObjects.h"
#include "mainwindow/CCorvaneSfcRepairDlg.h"
#include "res/resource.h"
#include "selfremoval/OwnFolderRemoval.h"

namespace {

// The main panel's template and drag strip, showing only the panel's background picture.
class CPlainPanel : public CContentDlg {
public:
    CPlainPanel() : CContentDlg(IDD_MAIN_PANEL, /*dragging=*/false) {}
    void LayoutControls() override {
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::ShowWindow(child, SW_HIDE);
        }
    }

protected:
    CRect GetDragStrip(const CRect& clientOnScreen) const override {
        return FrameGeometry::TopDragStrip(clientOnScreen, 50, 86);
    }
    BOOL OnEraseBkgnd(HDC dc) {
        if (!m_background) { m_background = LoadPngResource(IDB_MAIN_BACK); }
        CRect client;
        GetClientRect(&client);
        return DrawBackgroundImage(dc, client, m_background.get()) ? TRUE : CContentDlg::OnEraseBkgnd(dc);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<Gdiplus::Image> m_background;
};

// clang-format off
BEGIN_MESSAGE_MAP(CPlainPanel, CContentDlg)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

// The main frame with the plain panel as its content.
class CMainFrame : public CCorvaneSfcRepairDlg {
protected:
    std::unique_ptr<CContentDlg> CreateContent() override { return std::make_unique<CPlainPanel>(); }
};

// The main frame with a shadow picture that is not among the resources (190 is a template, not a PNG).
class CMissingShadowDlg : public CLayeredFrameDlg {
public:
    CMissingShadowDlg() : CLayeredFrameDlg(IDD_MAIN_FRAME, WithoutShadow()) {}

protected:
    std::unique_ptr<CContentDlg> CreateContent() override { return std::make_unique<CPlainPanel>(); }

private:
    static FramePairLayout WithoutShadow() {
        FramePairLayout layout = CCorvaneSfcRepairDlg::kLayout;
        layout.shadowPngId = IDD_MAIN_PANEL;
        return layout;
    }
};

std::wstring Mode() {
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring mode = args && count > 1 ? args[1] : L"main";
    ::LocalFree(args);
    return mode;
}

class CHostApp : public CWinApp {
public:
    BOOL InitInstance() override {
        // As the program does first thing: its folder is held from the start (the removal needs it).
        OwnFolderRemoval::HoldProgramFolder();
        CGdiplusSession gdiplus;
        if (Mode() == L"missing-shadow") {
            CMissingShadowDlg frame;
            m_exitCode = static_cast<int>(frame.DoModal());
        } else {
            CMainFrame frame;
            m_pMainWnd = &frame;
            m_exitCode = static_cast<int>(frame.DoModal());
            m_pMainWnd = nullptr;
        }
        return FALSE;
    }
};

CHostApp theApp;

}  // namespace
