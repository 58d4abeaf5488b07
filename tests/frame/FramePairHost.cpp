// Shows the main frame from the program's own resources, the way start-up does, so that the end-to-end tests
// can measure, drag and close it from outside. Its content is a plain panel from the main panel's template with
// the main panel's drag strip: the frame is under test here, not the repair workflow. The exit code is the
// frame's modal result. Usage: frame_pair_host [main | missing-shadow]
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "frame/CContentDlg.h"
#include "frame/CCorvaneSfcRepairDlg.h"
#include "framework/CWinApp.h"
#include "framework/GdiObjects.h"
#include "frame/FrameGeometry.h"
#include "res/resource.h"

namespace {

// The main panel's template and drag strip, without controls of its own.
class CPlainPanel : public CContentDlg {
public:
    CPlainPanel() : CContentDlg(IDD_MAIN_PANEL, /*dragging=*/false) {}
    void LayoutControls() override {}

protected:
    CRect GetDragStrip(const CRect& clientOnScreen) const override {
        return FrameGeometry::TopDragStrip(clientOnScreen, 50, 86);
    }
};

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
