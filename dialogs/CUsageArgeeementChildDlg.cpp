#include "dialogs/CUsageArgeeementChildDlg.h"

#include <shellapi.h>

#include <cstdlib>

#include "controls/DrawHelpers.h"
#include "controls/ImageSet.h"
#include "dialogs/PageOpening.h"
#include "dialogs/ShowPrompt.h"
#include "feedback/CFeedbackLibrary.h"
#include "frame/FrameGeometry.h"
#include "framework/CDataExchange.h"
#include "framework/Scaling.h"
#include "libs/common/StartupMark.h"
#include "libs/common/WebAddress.h"
#include "process/ProcessEnd.h"
#include "res/resource.h"

namespace {

// At factor 1.0: the main window does not exist yet.
void ShowInitFailed(int kind) { ShowPrompt(CUsageArgeeementChildDlg::kInitFailedText, kind, 1.0f); }

}  // namespace

CUsageArgeeementChildDlg::Layout CUsageArgeeementChildDlg::ComputeLayout(const RECT& client, float scale,
                                                                         int captionWidth) {
    const double s = scale;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    Layout layout{};

    const int closeLeft = client.right - Truncated(s * 36);
    const int closeTop = client.top;
    layout.close = CRect(closeLeft, closeTop, Truncated(closeLeft + s * 26), Truncated(closeTop + s * 34));

    // The design page is 600 wide; a wider page is a scaled one and keeps the button's scaled place.
    if (width <= 600) {
        // In a 600 by 450 client this gives left 170 and top 275, so the 260 by 69 button is
        // centred across and sits just below the middle. The factor plays no part in this branch.
        const int left = client.left + width / 2 - 130;
        const int top = client.top + height / 2 + 50;
        layout.start = CRect(left, top, left + 260, top + 69);
    } else {
        // At factor 1.5 on a 900 wide page the left edge is 450 - 195 = 255 and the top 337.5 +
        // 75, truncated to 412. Both count from the design size of 600 by 450, not from the actual
        // client size.
        const int left = client.left + Truncated(s * 600 / 2 - s * 260 / 2);
        const int top = client.top + Truncated(s * 450 / 2 + s * 50);
        layout.start = CRect(left, top, Truncated(left + s * 260), Truncated(top + s * 69));
    }

    // Both widths follow the caption in steps: 2 pixels per step for the box, 14 for the link.
    const int steps = captionWidth / 14;
    const int rowTop = Truncated(client.bottom - s * 25);
    const int agreeLeft = Truncated(s * 8);
    // A caption 200 pixels wide gives 200 / 14 = 14 steps, the remainder being dropped. At factor
    // 1.0 the box then runs from 8 to 8 + 16 + 28 + 2 = 54.
    layout.agree =
        CRect(agreeLeft, rowTop, Truncated(agreeLeft + s * 16 + 2 * steps + 2), Truncated(rowTop + s * 20));
    // Continuing that example, the link starts at 60 and is 14 * 14 = 196 pixels wide, ending at
    // 256. It starts from the box's right edge, so the box must be worked out first.
    const int linkLeft = layout.agree.right + 6;
    layout.link = CRect(linkLeft, rowTop, linkLeft + 14 * steps, Truncated(rowTop + s * 20));
    return layout;
}

CUsageArgeeementChildDlg::CUsageArgeeementChildDlg()
    : CContentDlg(IDD_AGREEMENT_CONTENT, /*dragging=*/true, IDB_AGREEMENT_BACK) {}

CUsageArgeeementChildDlg::~CUsageArgeeementChildDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CUsageArgeeementChildDlg, CContentDlg)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_AGREEMENT_CHECK, &CUsageArgeeementChildDlg::OnBnClickedAgree)
    ON_BN_CLICKED(IDC_AGREEMENT_START, &CUsageArgeeementChildDlg::OnBnClickedStart)
    ON_BN_CLICKED(IDC_AGREEMENT_CLOSE, &CUsageArgeeementChildDlg::OnBnClickedClose)
END_MESSAGE_MAP()
// clang-format on

void CUsageArgeeementChildDlg::DoDataExchange(CDataExchange* dx) {
    CContentDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_AGREEMENT_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_AGREEMENT_START, m_btnStart);
    DDX_Control(dx, IDC_AGREEMENT_CHECK, m_agree);
    DDX_Control(dx, IDC_AGREEMENT_LINK, m_link);
}

BOOL CUsageArgeeementChildDlg::OnInitDialog() {
    StartupMark("content made");
    CContentDlg::OnInitDialog();
    // May show a prompt and end the process, in which case initialisation never returns to its
    // caller.
    InitFeedbackBinding();
    return TRUE;
}

void CUsageArgeeementChildDlg::InitFeedbackBinding() {
    // The record outlives this dialog: the main content panel releases it.
    FeedbackInfo* info = CreateFeedbackInfo();

    CFeedbackLibrary& library = CFeedbackLibrary::Instance();
    if (!library.Load()) {
        ShowInitFailed(3);
        // Nothing returns after this call, here or below: the code relies on the process ending,
        // since going on would use a library that is not loaded.
        EndProcessNow(0);
    }
    StartupMark("feedback loaded");
    // Zero means failure. The library is given the record made above, which is why the record is
    // created before loading.
    if (library.InitFreedbackDll(info) == 0) {
        ShowInitFailed(1);
        EndProcessNow(0);
    }
    StartupMark("feedback initialised");
}

int CUsageArgeeementChildDlg::MeasureTextWidth(const wchar_t* text) const {
    // The leading :: reaches the free helper, which this member of the same name would otherwise
    // hide.
    return ::MeasureTextWidth(*this, text);
}

void CUsageArgeeementChildDlg::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    // The caption is measured anew at each layout, so the box and the link follow the font in use.
    const Layout layout = ComputeLayout(client, m_scale, MeasureTextWidth(kMeasuredCaption));

    m_btnClose.MoveWindow(layout.close, TRUE);
    m_btnClose.SetImages(ImageSet::PressedBeforeHover(IDB_AGREEMENT_CLOSE));

    // Enabled to match the agree box, which is set to ticked below.
    m_btnStart.EnableWindow(TRUE);
    m_btnStart.MoveWindow(layout.start, TRUE);
    m_btnStart.SetImages(ImageSet::PressedBeforeHover(IDB_AGREEMENT_START));

    m_agree.InitFontFromParent();
    m_agree.m_scale = m_scale;
    m_agree.MoveWindow(layout.agree, TRUE);
    m_agree.SetCheck(BST_CHECKED);

    m_link.MoveWindow(layout.link, TRUE);
    m_link.InitFontFromParent();
    m_link.SetAlign(CDrawTextStatic::kSingleLineLeft);
    m_link.SetBackColor(kLinkBackColor);
    m_link.SetTextColors(kLinkTextColor, kLinkHighlightColor);
}

CRect CUsageArgeeementChildDlg::GetDragStrip(const CRect& clientOnScreen) const {
    // The strip is not scaled, while the close button starts 36 pixels times the factor from the
    // right edge; up to a factor of about 2.3 it stays clear of the strip.
    return FrameGeometry::TopDragStrip(clientOnScreen, 50, 86);
}

void CUsageArgeeementChildDlg::OnLButtonDown(UINT flags, POINT point) {
    POINT screen = point;
    ClientToScreen(&screen);
    if (m_link.HitTest(screen)) { OpenAgreementAddress(); }
    CContentDlg::OnLButtonDown(flags, point);
}

void CUsageArgeeementChildDlg::OpenAgreementAddress() {
    const FeedbackInfo* info = GetFeedbackInfo();
    if (!info) { return; }
    // The desktop shell starts the browser, with the user's rights rather than the tool's; without one the
    // user is given the address.
    OpenPageOrShowAddress(info->text[1], m_scale);
}

void CUsageArgeeementChildDlg::OnDestroy() {
    CContentDlg::OnDestroy();
    m_btnClose.ReleaseImages();
    m_btnStart.ReleaseImages();
}

// The agree box ticks and unticks itself; the start button follows it, greyed out while it is unticked.
void CUsageArgeeementChildDlg::OnBnClickedAgree() {
    const bool ticked = m_agree.GetCheck() == BST_CHECKED;
    // Enabling decides whether the button takes clicks, and the next call decides which look it
    // has; the two must change together.
    m_btnStart.EnableWindow(ticked ? TRUE : FALSE);
    m_btnStart.SetDisabledLook(ticked ? FALSE : TRUE);
}

// The content never ends itself: the frame decides the result.
void CUsageArgeeementChildDlg::OnBnClickedStart() { ::SendMessageW(GetParent(), WM_AGREEMENT_START, 0, 0); }

// Closing goes to the frame as an ordinary WM_CLOSE, apart from the start message, so the frame
// can tell the two apart.
void CUsageArgeeementChildDlg::OnBnClickedClose() { ::SendMessageW(GetParent(), WM_CLOSE, 0, 0); }
