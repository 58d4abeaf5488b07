#include "mainwindow/CCorvaneSfcRepairDlgOP.h"

#include <shellapi.h>

#include "client/CServiceClientDetector.h"
#include "client/CSettings.h"
#include "controls/DrawHelpers.h"
#include "controls/ImageSet.h"
#include "dialogs/PageOpening.h"
#include "feedback/CFeedbackLibrary.h"
#include "feedbackdialog/CProblemSolvingFeedbackDlg.h"
#include "frame/FrameGeometry.h"
#include "framework/CDataExchange.h"
#include "framework/Scaling.h"
#include "libs/common/CUnelevatedLauncher.h"
#include "libs/common/WebAddress.h"
#include "mainwindow/VersionCheck.h"
#include "res/AppInfo.h"
#include "res/resource.h"

namespace {

// The fourth string of the feedback record: the more-tools page.
constexpr int kMoreToolsAddressIndex = 3;

}  // namespace

CCorvaneSfcRepairDlgOP::Layout CCorvaneSfcRepairDlgOP::ComputeLayout(const RECT& client, float scale,
                                                                     int titleWidth, int feedbackWidth) {
    const double s = scale;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    Layout layout{};

    // CLOSE and MIN are measured from the right edge, at every size. For a client 400 wide at
    // scale 1, CLOSE starts at 400 - 31.2, cut to 368, and MIN at 400 - 59.8, cut to 340; each is
    // 26 wide, which leaves a gap of 2.
    const int closeLeft = Truncated(client.right - 26 * s * 1.2);
    layout.close =
        CRect(closeLeft, client.top, Truncated(closeLeft + 26 * s), Truncated(client.top + 34 * s));
    const int minLeft = Truncated(client.right - 26 * s * 2.3);
    layout.min = CRect(minLeft, client.top, Truncated(minLeft + 26 * s), Truncated(client.top + 34 * s));

    if (width > kDesignWidth) {
        // Placed from the scaled 400 x 600 design, not from the real client size. At scale 1.5 the
        // left edge is 300 - 194.25, cut to 105, and the top is 450 - 120 = 330; the button is 388
        // x 127.
        const int localLeft = Truncated(400 * s / 2 - 259 * s / 2) + client.left;
        const int localTop = Truncated(600 * s / 2 - 80 * s) + client.top;
        layout.local =
            CRect(localLeft, localTop, localLeft + Truncated(259 * s), localTop + Truncated(85 * s));
        const int moreLeft = Truncated(400 * s / 2 - 150 * s) + client.left;
        const int moreTop = Truncated(600 * s / 2 + 240 * s) + client.top;
        layout.moreTools =
            CRect(moreLeft, moreTop, moreLeft + Truncated(58 * s), moreTop + Truncated(18 * s));
    } else {
        // The design size itself: the same places without scaling, around the middle of the client area.
        const int localLeft = width / 2 + client.left - 129;
        // In a 400 x 600 client LOCAL lands at 71, 220 and MORETOOLS at 50, 540. The scale is not
        // used here, though the corner buttons and the bottom row still follow it.
        const int localTop = height / 2 + client.top - 80;
        layout.local = CRect(localLeft, localTop, localLeft + 259, localTop + 85);
        const int moreLeft = width / 2 + client.left - 150;
        const int moreTop = height / 2 + client.top + 240;
        layout.moreTools = CRect(moreLeft, moreTop, moreLeft + 58, moreTop + 18);
    }

    const int rowTop = Truncated(client.bottom - 25 * s);
    const int rowBottom = Truncated(rowTop + 20 * s);
    const int titleLeft = client.left + 10;
    // The measured text gets some room to spare. At scale 1 a title 100 wide takes 100 + 12 + 2 +
    // 6 = 120 pixels, from 10 to 130; the link below is set from the right instead, ending 6
    // pixels before the edge.
    layout.title = CRect(titleLeft, rowTop, titleLeft + Truncated(titleWidth + 12 * s + 2 + 6), rowBottom);
    const int linkWidth = Truncated(feedbackWidth + 4 * s + 2 + 6);
    const int linkLeft = client.right - linkWidth - 6;
    layout.feedback = CRect(linkLeft, rowTop, linkLeft + linkWidth, rowBottom);
    return layout;
}

// Members are built in the order of the header, not of this list: m_btnLocal comes before
// m_localButton, and the four objects the controller is given come before m_controller.
CCorvaneSfcRepairDlgOP::CCorvaneSfcRepairDlgOP()
    : CContentDlg(IDD_MAIN_PANEL, /*dragging=*/false, IDB_MAIN_BACK),
      m_clientDetector(std::make_unique<CServiceClientDetector>()),
      m_feedbackSender(CFeedbackLibrary::Instance()),
      m_localButton(m_btnLocal),
      m_controller(m_repairConsole, m_presenter, m_feedbackSender, m_localButton) {}

CCorvaneSfcRepairDlgOP::CCorvaneSfcRepairDlgOP(IDriveSystem& drives)
    : CContentDlg(IDD_MAIN_PANEL, /*dragging=*/false, IDB_MAIN_BACK),
      m_clientDetector(std::make_unique<CServiceClientDetector>(CSettings::Program(), drives)),
      m_feedbackSender(CFeedbackLibrary::Instance()),
      m_localButton(m_btnLocal),
      m_controller(m_repairConsole, m_presenter, m_feedbackSender, m_localButton) {}

// Defined here because the header only declares CServiceClientDetector, and its unique_ptr needs
// the whole type to delete it.
CCorvaneSfcRepairDlgOP::~CCorvaneSfcRepairDlgOP() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CCorvaneSfcRepairDlgOP, CContentDlg)
    ON_WM_MOVE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_MAIN_CLOSE, &CCorvaneSfcRepairDlgOP::OnBnClickedClose)
    ON_BN_CLICKED(IDC_MAIN_MIN, &CCorvaneSfcRepairDlgOP::OnBnClickedMin)
    ON_BN_CLICKED(IDC_MAIN_LOCAL, &CCorvaneSfcRepairDlgOP::OnBnClickedLocal)
    ON_WM_NCHITTEST()
    ON_BN_CLICKED(IDC_MAIN_MORETOOLS, &CCorvaneSfcRepairDlgOP::OnBnClickedMoreTools)
    ON_MESSAGE(WM_APPLY_LOCAL_STATE, &CCorvaneSfcRepairDlgOP::OnApplyLocalState)
END_MESSAGE_MAP()
// clang-format on

void CCorvaneSfcRepairDlgOP::DoDataExchange(CDataExchange* dx) {
    CContentDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_MAIN_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_MAIN_MIN, m_btnMin);
    DDX_Control(dx, IDC_MAIN_LOCAL, m_btnLocal);
    DDX_Control(dx, IDC_MAIN_VERSION_TEXT, m_versionText);
    DDX_Control(dx, IDC_MAIN_FEEDBACK_TEXT, m_feedbackText);
    DDX_Control(dx, IDC_MAIN_MORETOOLS, m_btnMoreTools);
}

BOOL CCorvaneSfcRepairDlgOP::OnInitDialog() {
    CContentDlg::OnInitDialog();
    // Done before StartUp, so that the button's state requests have a window to go to from the
    // first one on.
    m_localButton.Attach(m_hWnd);

    m_deviceType = m_clientDetector->DetectServiceClient();

    // Scale and device type are set first, so that StartUp finds both in place.
    m_controller.SetScale(m_scale);
    m_controller.SetDeviceType(m_deviceType);
    m_controller.StartUp(CSettings::Program().PingHost());

    // May end the process: the tool does not run in an outdated version.
    CheckForNewVersion(CFeedbackLibrary::Instance(), m_deviceType, m_scale);
    return TRUE;
}

void CCorvaneSfcRepairDlgOP::LayoutControls() {
    GetClientRect(&m_clientRect);
    const int titleWidth = MeasureTextWidth(*this, app::kTitleWithVersion);
    const int feedbackWidth = MeasureTextWidth(*this, kFeedbackLinkText);
    const Layout layout = ComputeLayout(m_clientRect, m_scale, titleWidth, feedbackWidth);

    m_btnClose.SetImages(ImageSet::PressedBeforeHover(IDB_MAIN_CLOSE));
    m_btnClose.MoveWindow(layout.close, TRUE);
    m_btnMin.SetImages(ImageSet::PressedBeforeHover(IDB_MAIN_MIN));
    m_btnMin.MoveWindow(layout.min, TRUE);

    m_btnLocal.SetImages(ImageSet::PressedBeforeHover(IDB_MAIN_LOCAL));
    m_btnLocal.MoveWindow(layout.local, TRUE);
    m_btnMoreTools.SetImages(ImageSet::PressedBeforeHover(IDB_MAIN_MORETOOLS));
    m_btnMoreTools.MoveWindow(layout.moreTools, TRUE);
    // Goes by the device type known at the time of this layout: 0 or less shows the button, 1 or
    // more hides it.
    m_btnMoreTools.ShowWindow(ShowsMoreTools(m_deviceType) ? SW_SHOW : SW_HIDE);
    // Named after the captions in their pictures, for the keyboard and for screen readers.
    m_btnClose.SetWindowText(L"关闭");
    m_btnMin.SetWindowText(L"最小化");
    m_btnLocal.SetWindowText(L"一键修复");
    m_btnMoreTools.SetWindowText(L"更多工具");

    m_versionText.SetWindowText(app::kTitleWithVersion);
    m_versionText.InitFontFromParent();
    m_versionText.SetAlign(CDrawTextStatic::kSingleLineLeft);
    m_versionText.SetBackColor(kTextBackColor);
    // The same colour twice, so the title does not light up as the link does.
    m_versionText.SetTextColors(kTitleColor, kTitleColor);
    m_versionText.MoveWindow(layout.title, TRUE);

    m_feedbackText.InitFontFromParent();
    m_feedbackText.SetAlign(CDrawTextStatic::kSingleLineLeft);
    m_feedbackText.SetBackColor(kTextBackColor);
    m_feedbackText.SetTextColors(kLinkTextColor, kLinkHighlightColor);
    m_feedbackText.MoveWindow(layout.feedback, TRUE);
}

CRect CCorvaneSfcRepairDlgOP::GetDragStrip(const CRect& clientOnScreen) const {
    // In a client 400 wide the strip ends at 314, left of MIN, which starts at 340 at scale 1.
    return FrameGeometry::TopDragStrip(clientOnScreen, kDragStripHeight, kDragStripRightCut);
}

void CCorvaneSfcRepairDlgOP::OnLButtonDown(UINT flags, POINT point) {
    POINT screen = point;
    ClientToScreen(&screen);
    if (m_feedbackText.HitTest(screen)) {
        CFeedbackLibrary& library = CFeedbackLibrary::Instance();
        if (!library.FeedbackQuestion(app::kToolId, app::kVersion)) {
            ShowAddressTheLibraryCouldNotOpen(library, m_scale);
        }
    }
    CContentDlg::OnLButtonDown(flags, point);
}

// The question is modal, so it is answered before the frame is told to close. WM_CLOSE is sent,
// not posted, and the panel's window may be gone when the call returns: add nothing after it that
// needs the window.
void CCorvaneSfcRepairDlgOP::OnBnClickedClose() {
    if (m_controller.OfferFeedbackOnClose()) {
        CProblemSolvingFeedbackDlg question;
        question.SetFeedbackLibrary(&CFeedbackLibrary::Instance());
        question.SetDeviceType(m_deviceType);
        question.DoModal();
    }
    // The content never ends itself: the frame closes, and the panel with it.
    ::SendMessageW(GetParent(), WM_CLOSE, 0, 0);
}

void CCorvaneSfcRepairDlgOP::OnFrameClosing() { m_controller.EndForClose(); }

// Posted, so the click is finished before the frame minimises.
void CCorvaneSfcRepairDlgOP::OnBnClickedMin() { ::PostMessageW(GetParent(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void CCorvaneSfcRepairDlgOP::OnBnClickedLocal() { m_controller.OnBnClickedLocal(); }

void CCorvaneSfcRepairDlgOP::OnBnClickedMoreTools() {
    const FeedbackInfo* info = GetFeedbackInfo();
    if (info == nullptr) { return; }
    // The address comes from the feedback library's configuration: only a web page is opened, never a
    // program or a file.
    OpenPageOrShowAddress(info->text[kMoreToolsAddressIndex], m_scale);
}

LRESULT CCorvaneSfcRepairDlgOP::OnApplyLocalState(WPARAM, LPARAM) {
    m_localButton.ApplyOnPanelThread();
    return 0;
}

void CCorvaneSfcRepairDlgOP::OnDestroy() {
    // The order matters: the controller is shut down while the button can still take requests and
    // the library its sender was built on is still loaded. Only then is the button detached, and
    // the library is unloaded last.
    CContentDlg::OnDestroy();
    m_btnClose.ReleaseImages();
    m_btnMin.ReleaseImages();
    m_btnLocal.ReleaseImages();
    m_btnMoreTools.ReleaseImages();

    ReleaseFeedbackInfo();

    m_controller.Shutdown();
    // Requests posted by the sequence's threads until now find no panel any more.
    m_localButton.Detach();
    CFeedbackLibrary::Instance().Unload();
}
