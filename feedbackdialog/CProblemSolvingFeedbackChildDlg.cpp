#include "feedbackdialog/CProblemSolvingFeedbackChildDlg.h"

#include <cstdint>

#include "client/DeviceText.h"
#include "controls/DrawHelpers.h"
#include "controls/ImageSet.h"
#include "dialogs/PageOpening.h"
#include "feedback/CFeedbackLibrary.h"
#include "frame/FrameGeometry.h"
#include "framework/CDataExchange.h"
#include "framework/Scaling.h"
#include "res/AppInfo.h"
#include "res/resource.h"

namespace {

CRect Sized(int left, int top, int width, int height) { return CRect(left, top, left + width, top + height); }

}  // namespace

// Works from its arguments alone and touches no window, so positions can be computed for any
// client rectangle and scale.
CProblemSolvingFeedbackChildDlg::Layout CProblemSolvingFeedbackChildDlg::ComputeLayout(const RECT& client,
                                                                                       float scale) {
    const double s = scale;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    Layout layout{};

    // The 12 unit square starts 18 units from the right edge, which leaves a margin of 6 at the
    // right and the top. A client area 400 wide at scale 1 gives left 382, right 394, top 6 and
    // bottom 18.
    const int closeLeft = Truncated(client.right - 18 * s);
    const int closeTop = Truncated(client.top + 6 * s);
    layout.close = CRect(closeLeft, closeTop, Truncated(closeLeft + 12 * s), Truncated(closeTop + 12 * s));

    // Three 266x60 buttons stacked around the middle of the 400x468 design page; a wider page is a scaled
    // one.
    if (width <= 400) {
        // The scale is not used here; the buttons keep their design size and are centred by the
        // real client size. For 400x468 the left edge is 200 - 133 = 67 and the middle 234, so the
        // tops are 154, 254 and 354, with 40 pixels between buttons.
        const int left = client.left + width / 2 - 133;
        const int middle = client.top + height / 2;
        layout.solved = Sized(left, middle - 80, 266, 60);
        layout.unsolved = Sized(left, middle + 20, 266, 60);
        layout.other = Sized(left, middle + 120, 266, 60);
    } else {
        // Here the positions come from the scale and not from the client size. At scale 1.5 the
        // buttons are 399x90 and the middle lies at 351, which puts the tops at 231, 381 and 531.
        const int buttonWidth = Truncated(266 * s);
        const int buttonHeight = Truncated(60 * s);
        const int middle = client.top + Truncated(234 * s);
        layout.solved = Sized(client.left + Truncated(200 * s - 133 * s), middle - Truncated(80 * s),
                              buttonWidth, buttonHeight);
        const int left = client.left + Truncated(200 * s) - Truncated(133 * s);
        layout.unsolved = Sized(left, middle + Truncated(20 * s), buttonWidth, buttonHeight);
        layout.other = Sized(left, middle + Truncated(120 * s), buttonWidth, buttonHeight);
    }
    return layout;
}

CProblemSolvingFeedbackChildDlg::RecordTexts CProblemSolvingFeedbackChildDlg::MakeRecordTexts(
    std::time_t now, int deviceType) {
    // The record's time field is 32 bits wide; the device text is computed wide enough not to overflow.
    const auto seconds = static_cast<int32_t>(now);
    return RecordTexts{std::to_wstring(seconds), client::DeviceText(deviceType)};
}

// Static so that the frame can apply the same test to its own messages. Only key-downs match; the
// key-up messages pass through.
bool CProblemSolvingFeedbackChildDlg::IsSwallowedKey(const MSG& msg) {
    return msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN);
}

// The drag flag starts clear, in keeping with contentFollowsFrame in the frame's layout: the frame
// leads until the user drags this window.
CProblemSolvingFeedbackChildDlg::CProblemSolvingFeedbackChildDlg()
    : CContentDlg(IDD_FEEDBACK_CONTENT, /*dragging=*/false, IDB_FEEDBACK_BACK) {}

CProblemSolvingFeedbackChildDlg::~CProblemSolvingFeedbackChildDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CProblemSolvingFeedbackChildDlg, CContentDlg)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_FEEDBACK_CLOSE, &CProblemSolvingFeedbackChildDlg::OnBnClickedClose)
    ON_BN_CLICKED(IDC_FEEDBACK_SOLVED, &CProblemSolvingFeedbackChildDlg::OnBnClickedSolved)
    ON_BN_CLICKED(IDC_FEEDBACK_UNSOLVED, &CProblemSolvingFeedbackChildDlg::OnBnClickedUnsolved)
    ON_BN_CLICKED(IDC_FEEDBACK_OTHER, &CProblemSolvingFeedbackChildDlg::OnBnClickedOther)
END_MESSAGE_MAP()
// clang-format on

void CProblemSolvingFeedbackChildDlg::DoDataExchange(CDataExchange* dx) {
    // Ties the button members to the template's controls; LayoutControls relies on this when it
    // moves and names them.
    CContentDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_FEEDBACK_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_FEEDBACK_SOLVED, m_btnSolved);
    DDX_Control(dx, IDC_FEEDBACK_UNSOLVED, m_btnUnsolved);
    DDX_Control(dx, IDC_FEEDBACK_OTHER, m_btnOther);
}

void CProblemSolvingFeedbackChildDlg::LayoutControls() {
    GetClientRect(&m_clientRect);
    const Layout layout = ComputeLayout(m_clientRect, m_scale);

    m_btnClose.SetImages(ImageSet::PressedBeforeHover(IDB_FEEDBACK_CLOSE));
    m_btnClose.MoveWindow(layout.close, TRUE);
    // The question offers only the three answers; the close button stays hidden for good.
    m_btnClose.ShowWindow(SW_HIDE);

    m_btnSolved.SetImages(ImageSet::PressedBeforeHover(IDB_FEEDBACK_SOLVED));
    m_btnSolved.MoveWindow(layout.solved, TRUE);
    m_btnUnsolved.SetImages(ImageSet::PressedBeforeHover(IDB_FEEDBACK_UNSOLVED));
    m_btnUnsolved.MoveWindow(layout.unsolved, TRUE);
    m_btnOther.SetImages(ImageSet::PressedBeforeHover(IDB_FEEDBACK_OTHER));
    m_btnOther.MoveWindow(layout.other, TRUE);
    // The template's texts are not all the captions of the pictures ("Button1"): the names follow the
    // pictures.
    m_btnClose.SetWindowText(L"关闭");
    m_btnSolved.SetWindowText(L"解决");
    m_btnUnsolved.SetWindowText(L"未解决");
    m_btnOther.SetWindowText(L"其他");
}

CRect CProblemSolvingFeedbackChildDlg::GetDragStrip(const CRect& clientOnScreen) const {
    // At scale 1.25 the strip is 37 pixels high, 37.5 cut down.
    return FrameGeometry::TopDragStrip(clientOnScreen, Scaled(m_scale, 30), 0);
}

BOOL CProblemSolvingFeedbackChildDlg::PreTranslateMessage(MSG* msg) {
    if (PressFocusedButton(msg)) {
        return TRUE;  // Enter on a focused button presses it
    }
    if (IsSwallowedKey(*msg)) { return TRUE; }
    return CContentDlg::PreTranslateMessage(msg);
}

// The base handler must be called by hand, since this class's own WM_DESTROY entry takes the
// message; it releases the background picture.
void CProblemSolvingFeedbackChildDlg::OnDestroy() {
    CContentDlg::OnDestroy();
    m_btnClose.ReleaseImages();
    m_btnSolved.ReleaseImages();
    m_btnUnsolved.ReleaseImages();
    m_btnOther.ReleaseImages();
}

void CProblemSolvingFeedbackChildDlg::SendAnswer(int answerKind, bool askQuestion) {
    if (m_feedback) {
        const RecordTexts texts = MakeRecordTexts(std::time(nullptr), m_deviceType);
        // The library's results are not examined: an answer it cannot deliver closes the dialog all the same.
        m_feedback->CustomerFeedbackEx(app::kToolId, app::kVersion, answerKind, texts.time.c_str(),
                                       texts.device.c_str());
        if (askQuestion && !m_feedback->FeedbackQuestion(app::kToolId, app::kVersion)) {
            ShowAddressTheLibraryCouldNotOpen(*m_feedback, m_scale);
        }
    }
    // Sent, not posted: the frame's modal loop is ending when this returns.
    ::SendMessageW(GetParent(), WM_CLOSE, 0, 0);
}

// Counts as kind 3 with the question, exactly like the handler for the other answer.
void CProblemSolvingFeedbackChildDlg::OnBnClickedClose() { SendAnswer(kOther, true); }
// The one answer that skips the question: kind 1 is recorded and the pair closes.
void CProblemSolvingFeedbackChildDlg::OnBnClickedSolved() { SendAnswer(kSolved, false); }
void CProblemSolvingFeedbackChildDlg::OnBnClickedUnsolved() { SendAnswer(kUnsolved, true); }
void CProblemSolvingFeedbackChildDlg::OnBnClickedOther() { SendAnswer(kOther, true); }
