#include "dialogs/CPromptChildDlg.h"

#include "controls/DrawHelpers.h"
#include "frame/FrameGeometry.h"
#include "framework/CDataExchange.h"
#include "framework/Scaling.h"
#include "res/resource.h"

namespace {

// An unknown number such as 5 matches neither this test nor UsesConfirmPictures, so it ends up as
// a lone Yes button.
bool ShowsTwoButtons(int kind) { return kind == 2 || kind == 4; }

// Kinds 3 and 4 say Confirm / Cancel; 1, 2 and anything else Yes / No.
bool UsesConfirmPictures(int kind) { return kind == 3 || kind == 4; }

}  // namespace

const ImageSet CPromptChildDlg::kCloseImages = ImageSet::PressedAlsoDisabled(IDB_PROMPT_CLOSE);

ImageSet CPromptChildDlg::OkImages(int kind) {
    return ImageSet::PressedAlsoDisabled(UsesConfirmPictures(kind) ? IDB_PROMPT_CONFIRM : IDB_PROMPT_YES);
}

ImageSet CPromptChildDlg::CancelImages(int kind) {
    return ImageSet::PressedAlsoDisabled(UsesConfirmPictures(kind) ? IDB_PROMPT_CANCEL_KIND34
                                                                   : IDB_PROMPT_NO);
}

CPromptChildDlg::Layout CPromptChildDlg::ComputeLayout(const RECT& client, float scale, int kind) {
    const double s = scale;
    // This is a width, not a position: the button places below hold only for a client rectangle
    // that starts at 0,0, as GetClientRect returns it.
    const int halfWidth = (client.right - client.left) / 2;
    const int buttonWidth = Scaled(scale, 55);
    const int buttonHeight = Scaled(scale, 24);
    Layout layout{};
    layout.twoButtons = ShowsTwoButtons(kind);

    // In a client 320 wide at factor 1.0 the cross spans x 294 to 306, which leaves 14 pixels to
    // the right edge.
    const int closeLeft = client.right - Scaled(scale, 26);
    const int closeTop = client.top + Scaled(scale, 8);
    layout.close = CRect(closeLeft, closeTop, closeLeft + Scaled(scale, 12), closeTop + Scaled(scale, 12));

    // Side by side: 12 design pixels either side of the centre line.
    const int buttonTop = client.top + Scaled(scale, 107);
    // With a width of 320 at factor 1.0, halfWidth is 160: this button spans 93 to 148 and the
    // refusing one 172 to 227, 24 pixels apart.
    const int okLeft = Truncated(halfWidth - s * 55 - s * 12);
    layout.ok = CRect(okLeft, buttonTop, okLeft + buttonWidth, buttonTop + buttonHeight);
    const int cancelLeft = Truncated(halfWidth + s * 12);
    layout.cancel = CRect(cancelLeft, buttonTop, cancelLeft + buttonWidth, buttonTop + buttonHeight);
    // A lone button replaces the left-hand place worked out above. For the same 320 pixels its
    // left edge is 160 - 27.5, truncated to 132. The refusing button's rectangle stays filled in
    // although that button will be hidden.
    if (!layout.twoButtons) {
        const int centredLeft = Truncated(halfWidth - s * 55 / 2);
        const int centredTop = Scaled(scale, 107);
        layout.ok = CRect(centredLeft, centredTop, centredLeft + buttonWidth, centredTop + buttonHeight);
    }

    // In a client 146 high at factor 1.0 the text runs from y 50 to 106, just above the button row
    // at 107.
    layout.message = CRect(client.left + Scaled(scale, 10), client.top + Scaled(scale, 50),
                           client.right - Scaled(scale, 10), client.bottom - Scaled(scale, 40));
    return layout;
}

CPromptChildDlg::CPromptChildDlg() : CContentDlg(IDD_PROMPT_CONTENT, /*dragging=*/false, IDB_PROMPT_BACK) {}

CPromptChildDlg::~CPromptChildDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CPromptChildDlg, CContentDlg)
    ON_WM_NCHITTEST()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_PROMPT_OK, &CPromptChildDlg::OnBnClickedOk)
    ON_BN_CLICKED(IDC_PROMPT_CANCEL, &CPromptChildDlg::OnBnClickedCancel)
    ON_BN_CLICKED(IDC_PROMPT_CLOSE, &CPromptChildDlg::OnBnClickedClose)
END_MESSAGE_MAP()
// clang-format on

void CPromptChildDlg::DoDataExchange(CDataExchange* dx) {
    CContentDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROMPT_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_PROMPT_OK, m_btnOk);
    DDX_Control(dx, IDC_PROMPT_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_PROMPT_TEXT, m_message);
}

BOOL CPromptChildDlg::OnInitDialog() {
    CContentDlg::OnInitDialog();
    // Needs the window to exist; runs until OnDestroy stops it.
    SetTimer(kHoverTimerId, kHoverTimerMs);
    return TRUE;
}

void CPromptChildDlg::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    const Layout layout = ComputeLayout(client, m_scale, m_kind);

    m_btnClose.MoveWindow(layout.close, TRUE);
    m_btnClose.SetImages(kCloseImages);
    m_btnClose.SetStretch(true);

    const ImageSet ok = OkImages(m_kind);
    const ImageSet cancel = CancelImages(m_kind);
    m_btnOk.MoveWindow(layout.ok, TRUE);
    m_btnOk.SetImages(ok);
    m_btnOk.SetStretch(true);
    m_btnCancel.MoveWindow(layout.cancel, TRUE);
    m_btnCancel.SetImages(cancel);
    m_btnCancel.SetStretch(true);
    // Each button's name is the caption in its picture, for the keyboard and for screen readers.
    m_btnOk.SetWindowText(UsesConfirmPictures(m_kind) ? L"确认" : L"是");
    m_btnCancel.SetWindowText(UsesConfirmPictures(m_kind) ? L"取消" : L"否");
    m_btnOk.ShowWindow(SW_SHOW);
    // The refusing button is placed and given its pictures for every kind; only this call keeps it
    // off the screen for a single-button prompt.
    m_btnCancel.ShowWindow(layout.twoButtons ? SW_SHOW : SW_HIDE);

    m_message.SetWindowText(m_text.c_str());
    m_message.MoveWindow(layout.message, TRUE);
    m_message.InitFontFromParent();
}

CRect CPromptChildDlg::GetDragStrip(const CRect& clientOnScreen) const {
    return FrameGeometry::TopDragStrip(clientOnScreen, 30, 26);
}

BOOL CPromptChildDlg::PreTranslateMessage(MSG* msg) {
    // Enter on a focused button presses it; anywhere else Enter, like Escape, does nothing here.
    if (PressFocusedButton(msg)) { return TRUE; }
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) { return TRUE; }
    return CContentDlg::PreTranslateMessage(msg);
}

LRESULT CPromptChildDlg::OnNcHitTest(POINT screenPoint) {
    // Windows asks the dialog for a hit test when the pointer is over its own surface, so a button
    // the pointer has just left for the background is reset at once, without waiting for the
    // timer.
    ResetButtonsLeftBy(screenPoint);
    return CContentDlg::OnNcHitTest(screenPoint);
}

// A button sees the pointer only while it is over the button; once the pointer has left the prompt, nothing
// else would bring a hovered or pressed picture back to normal.
void CPromptChildDlg::OnTimer(UINT_PTR) {
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) { return; }
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (!client.PtInRect(cursor)) { ResetButtonsLeftBy(cursor); }
}

void CPromptChildDlg::ResetButtonsLeftBy(POINT screenPoint) {
    m_btnClose.CheckMouseLeave(screenPoint);
    m_btnOk.CheckMouseLeave(screenPoint);
    m_btnCancel.CheckMouseLeave(screenPoint);
}

void CPromptChildDlg::OnDestroy() {
    CContentDlg::OnDestroy();
    m_btnClose.ReleaseImages();
    m_btnOk.ReleaseImages();
    m_btnCancel.ReleaseImages();
    KillTimer(kHoverTimerId);
}

// The content never ends itself: the frame decides the result.
void CPromptChildDlg::OnBnClickedOk() { ::SendMessageW(GetParent(), WM_PROMPT_RESULT, 1, 0); }

// The frame compares the value with 1 only, so 2 counts as a refusal like any other number.
void CPromptChildDlg::OnBnClickedCancel() { ::SendMessageW(GetParent(), WM_PROMPT_RESULT, 2, 0); }

void CPromptChildDlg::OnBnClickedClose() { ::SendMessageW(GetParent(), WM_CLOSE, 0, 0); }
