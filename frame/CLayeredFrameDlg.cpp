#include "frame/CLayeredFrameDlg.h"

#include "controls/LayeredPicture.h"
#include "controls/PngPicture.h"
#include "frame/CContentDlg.h"
#include "framework/GdiObjects.h"
#include "libs/common/StartupMark.h"

CLayeredFrameDlg::CLayeredFrameDlg(UINT templateId, const FramePairLayout& layout, CWnd* parent)
    : CDialog(templateId, parent), m_layout(layout) {}

CLayeredFrameDlg::~CLayeredFrameDlg() = default;

BEGIN_MESSAGE_MAP(CLayeredFrameDlg, CDialog)
ON_WM_MOVE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_WINDOWPOSCHANGED, &CLayeredFrameDlg::OnWindowPosChanged)
END_MESSAGE_MAP()

BOOL CLayeredFrameDlg::OnInitDialog() {
    StartupMark("frame made");
    CDialog::OnInitDialog();
    OnFrameInit();
    if (m_layout.title) SetWindowText(m_layout.title);
    if (m_layout.scaleFromScreen) TakeScaleFromScreen();

    CRect window;
    GetWindowRect(&window);
    const SIZE screen{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const CRect frameRect = FrameGeometry::FrameRect(m_layout.rectRule, m_scale, m_layout.designSize, screen,
                                                     POINT{window.left, window.top});
    if (!PushShadow(frameRect)) {
        // A layered window that never received its picture is invisible, and a modal one would block the
        // program with nothing to click: end it instead.
        EndDialog(IDCANCEL);
        return TRUE;
    }

    StartupMark("shadow pushed");
    CRect base = frameRect;
    if (!m_layout.contentFromComputedRect) GetWindowRect(&base);
    CreateContentWindow(base);
    return TRUE;
}

void CLayeredFrameDlg::TakeScaleFromScreen() {
    CClientDC screen(nullptr);
    if (screen) m_scale = FrameGeometry::ScaleFromLogPixels(::GetDeviceCaps(screen, LOGPIXELSY));
}

// Composes the shadow picture once into a premultiplied 32-bit picture of the frame's size and hands it to
// the system with UpdateLayeredWindow, which also gives the window that size at its current position. The
// window keeps the picture; nothing repaints it later, so neither the decoded nor the composed picture is
// kept.
bool CLayeredFrameDlg::PushShadow(const CRect& frameRect) {
    const LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle ^ WS_EX_LAYERED);

    // Decoded for the push only: the window keeps what it was given, and nothing draws the shadow again.
    const std::shared_ptr<const CPicture> shadow = LoadPngPicture(m_layout.shadowPngId);
    StartupMark("shadow decoded");
    if (!shadow) return false;

    const int width = frameRect.Width();
    const int height = frameRect.Height();
    const std::unique_ptr<CPicture> composed =
        ComposeLayeredPicture(*shadow, width, height, m_layout.highQualityShadow);
    CClientDC windowDc(m_hWnd);
    CMemoryDC memoryDc(windowDc);
    if (!memoryDc || !composed) return false;

    CSelectObject selected(memoryDc, composed->Bitmap());
    CRect window;
    GetWindowRect(&window);
    POINT destination{window.left, window.top};
    SIZE size{width, height};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    CClientDC destinationDc(m_hWnd);
    ::UpdateLayeredWindow(m_hWnd, destinationDc, &destination, &size, memoryDc, &source, 0, &blend,
                          ULW_ALPHA);
    return true;
}

void CLayeredFrameDlg::CreateContentWindow(const CRect& base) {
    m_content = CreateContent();
    if (!m_content) return;
    m_content->m_scale = m_scale;
    if (!m_content->Create(m_content->TemplateId(), this)) return;
    const CRect place = FrameGeometry::ContentCreationRect(base, m_scale, m_layout.creationInset);
    m_content->MoveWindow(place, TRUE);
    // A modal frame is still hidden here. Shown before its frame, the content would end up beneath it where
    // the window system stacks windows in the order they first appear (X11 under Wine), so it is shown when
    // the frame is; a frame that is already visible shows it at once.
    if (IsWindowVisible()) {
        m_content->ShowWindow(SW_SHOW);
    } else {
        m_showContentWithFrame = true;
    }
    m_content->LayoutControls();
    StartupMark("content laid out");
}

void CLayeredFrameDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    if (!m_layout.contentFollowsFrame || !m_frameLeads) return;
    if (!m_content || !m_content->IsWindow()) return;
    CRect frame;
    GetWindowRect(&frame);
    m_content->MoveWindow(FrameGeometry::ContentRectInFrame(frame, m_scale, m_layout.followInset), TRUE);
}

LRESULT CLayeredFrameDlg::OnWindowPosChanged(WPARAM, LPARAM lParam) {
    const LRESULT result = Default();
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (position->flags & SWP_SHOWWINDOW) StartupMark("frame shown");
    if ((position->flags & SWP_SHOWWINDOW) && m_showContentWithFrame) {
        m_showContentWithFrame = false;
        // Without activation: the frame stays the active window, as when the content was shown first.
        if (m_content && m_content->IsWindow()) m_content->ShowWindow(SW_SHOWNA);
    }
    return result;
}

int CLayeredFrameDlg::FollowContent(int left, int top, int right, int bottom) {
    m_frameLeads = false;
    MoveWindow(
        FrameGeometry::FrameRectAroundContent(CRect(left, top, right, bottom), m_scale, m_layout.followInset),
        TRUE);
    return 0;
}

void CLayeredFrameDlg::OnDestroy() {
    CDialog::OnDestroy();
    // The system has destroyed the owned content window before this one; only the object is left.
    m_content.reset();
}

BOOL CLayeredFrameDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && msg->hwnd == m_hWnd && m_content &&
        m_content->TakeKeyboard(::GetKeyState(VK_SHIFT) < 0)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CLayeredFrameDlg::OnClose() {
    CDialog::OnClose();
    // After the loop has been told to end: whatever the content ends now lets control return to it.
    if (m_content && m_content->m_hWnd) m_content->OnFrameClosing();
}
