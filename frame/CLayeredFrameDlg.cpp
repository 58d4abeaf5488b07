#include "frame/CLayeredFrameDlg.h"

#include "controls/LayeredPicture.h"
#include "controls/PngPicture.h"
#include "frame/CContentDlg.h"
#include "framework/GdiObjects.h"
#include "libs/common/StartupMark.h"

CLayeredFrameDlg::CLayeredFrameDlg(UINT templateId, const FramePairLayout& layout, CWnd* parent)
    : CDialog(templateId, parent), m_layout(layout) {}

CLayeredFrameDlg::~CLayeredFrameDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CLayeredFrameDlg, CDialog)
    ON_WM_MOVE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_WINDOWPOSCHANGED, &CLayeredFrameDlg::OnWindowPosChanged)
    ON_MESSAGE(WM_SHOWWINDOW, &CLayeredFrameDlg::OnShowWindow)
END_MESSAGE_MAP()
// clang-format on

BOOL CLayeredFrameDlg::OnInitDialog() {
    StartupMark("frame made");
    CDialog::OnInitDialog();
    OnFrameInit();
    if (m_layout.title) { SetWindowText(m_layout.title); }
    if (m_layout.scaleFromScreen) { TakeScaleFromScreen(); }

    CRect window;
    GetWindowRect(&window);
    const SIZE screen{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const CRect frameRect = FrameGeometry::FrameRect(m_layout.rectRule, m_scale, m_layout.designSize, screen,
                                                     POINT{window.left, window.top});
    if (!PrepareShadow(frameRect)) {
        // A layered window that never received its picture is invisible, and a modal one would block the
        // program with nothing to click: end it instead.
        EndDialog(IDCANCEL);
        return TRUE;
    }

    StartupMark("shadow composed");
    CRect base = frameRect;
    if (!m_layout.contentFromComputedRect) { GetWindowRect(&base); }
    CreateContentWindow(base);
    if (!PushFirstPicture()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    StartupMark("shadow pushed");
    return TRUE;
}

void CLayeredFrameDlg::TakeScaleFromScreen() {
    CClientDC screen(nullptr);
    if (screen) { m_scale = FrameGeometry::ScaleFromLogPixels(::GetDeviceCaps(screen, LOGPIXELSY)); }
}

// The shadow composed once into a premultiplied 32-bit picture of the frame's size, which the window takes
// as its size; the picture reaches the system (PushFirstPicture) once the content's place in it is known.
bool CLayeredFrameDlg::PrepareShadow(const CRect& frameRect) {
    const LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle ^ WS_EX_LAYERED);
    m_composed = ComposeShadow(frameRect.Width(), frameRect.Height());
    if (!m_composed) { return false; }
    m_pushedSize = SIZE{m_composed->Width(), m_composed->Height()};
    return SetWindowPos(nullptr, 0, 0, frameRect.Width(), frameRect.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

// One push, well before the frame first appears, with the content's place already cleared: the picture's
// shape and the window's showing reach the window system by different ways (two connections under X11) and
// need not arrive in order. A frame that still leads gives its content the follow place at its next move
// (the centring after this initialisation), so that is the place cleared. A frame shown already has pushed
// its picture when it showed the content.
bool CLayeredFrameDlg::PushFirstPicture() {
    if (m_content && m_content->IsWindow() && !IsWindowVisible()) {
        if (m_layout.contentFollowsFrame && m_frameLeads) {
            CRect frame;
            GetWindowRect(&frame);
            ClearPlace(FrameGeometry::ContentRectInFrame(CRect(0, 0, frame.Width(), frame.Height()), m_scale,
                                                         m_layout.followInset));
        } else {
            ClearContentPlace();
        }
    }
    if (!m_composed) { return !m_clearedPlace.IsRectEmpty(); }
    // No content to make room for: the picture as it is.
    const bool pushed = PushPicture(*m_composed);
    m_composed.reset();
    return pushed;
}

// Decoded for the composition only: the window keeps what it was given.
std::unique_ptr<CPicture> CLayeredFrameDlg::ComposeShadow(int width, int height) const {
    const std::shared_ptr<const CPicture> shadow = LoadPngPicture(m_layout.shadowPngId);
    StartupMark("shadow decoded");
    if (!shadow) { return nullptr; }
    return ComposeLayeredPicture(*shadow, width, height, m_layout.highQualityShadow);
}

// Hands the picture to the system with UpdateLayeredWindow; nothing repaints a layered frame later. The
// window keeps its place and size (a frame that followed its content may be a pixel smaller than its picture)
// and shows that much of it.
bool CLayeredFrameDlg::PushPicture(const CPicture& picture) {
    CClientDC windowDc(m_hWnd);
    CMemoryDC memoryDc(windowDc);
    if (!memoryDc) { return false; }
    CSelectObject selected(memoryDc, picture.Bitmap());
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return ::UpdateLayeredWindow(m_hWnd, windowDc, nullptr, nullptr, memoryDc, &source, 0, &blend,
                                 ULW_ALPHA) != FALSE;
}

// The frame's picture is transparent where its content lies. The content covers that place, so nothing on
// the screen changes; but where the window system takes an exposed window for one raised above whatever the
// exposed area overlaps (Wine's X11 driver does so for every window without a window manager), an expose
// of the frame can then never lift it over its own content, and the content shows through even if the
// frame ever came above it. Pushed again only when the content's place in the frame has changed (the first
// time the kept picture is used, later it is composed again).
void CLayeredFrameDlg::ClearContentPlace() {
    if (!m_content || !m_content->IsWindow()) { return; }
    CRect frame;
    GetWindowRect(&frame);
    CRect content;
    m_content->GetWindowRect(&content);
    ClearPlace(CRect(content.left - frame.left, content.top - frame.top, content.right - frame.left,
                     content.bottom - frame.top));
}

void CLayeredFrameDlg::ClearPlace(const CRect& place) {
    if (place == m_clearedPlace) { return; }

    // The same picture as first pushed: composed again at that size once the kept one is gone.
    std::unique_ptr<CPicture> picture = std::move(m_composed);
    if (!picture) { picture = ComposeShadow(m_pushedSize.cx, m_pushedSize.cy); }
    if (!picture) { return; }
    ClearArea(*picture, place);
    if (PushPicture(*picture)) { m_clearedPlace = place; }
}

void CLayeredFrameDlg::CreateContentWindow(const CRect& base) {
    m_content = CreateContent();
    if (!m_content) { return; }
    m_content->m_scale = m_scale;
    if (!m_content->Create(m_content->TemplateId(), this)) { return; }
    const CRect place = FrameGeometry::ContentCreationRect(base, m_scale, m_layout.creationInset);
    m_content->MoveWindow(place, TRUE);
    // A modal frame is still hidden here. Shown before its frame, the content would end up beneath it where
    // the window system stacks windows in the order they first appear (X11 under Wine), so it is shown when
    // the frame is; a frame that is already visible shows it at once.
    if (IsWindowVisible()) {
        ClearContentPlace();
        m_content->ShowWindow(SW_SHOW);
    } else {
        m_showContentWithFrame = true;
    }
    m_content->LayoutControls();
    StartupMark("content laid out");
}

void CLayeredFrameDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    if (!m_layout.contentFollowsFrame || !m_frameLeads) { return; }
    if (!m_content || !m_content->IsWindow()) { return; }
    CRect frame;
    GetWindowRect(&frame);
    m_content->MoveWindow(FrameGeometry::ContentRectInFrame(frame, m_scale, m_layout.followInset), TRUE);
    if (IsWindowVisible()) { ClearContentPlace(); }
}

LRESULT CLayeredFrameDlg::OnShowWindow(WPARAM wParam, LPARAM) {
    const LRESULT result = Default();
    // Sent before the window appears. The place was cleared at initialisation; only a content that did not
    // end where it was expected makes this push the picture again.
    if (wParam) { ClearContentPlace(); }
    m_composed.reset();
    return result;
}

LRESULT CLayeredFrameDlg::OnWindowPosChanged(WPARAM, LPARAM lParam) {
    const LRESULT result = Default();
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (position->flags & SWP_SHOWWINDOW) { StartupMark("frame shown"); }
    if ((position->flags & SWP_SHOWWINDOW) && m_showContentWithFrame) {
        m_showContentWithFrame = false;
        // Without activation: the frame stays the active window, as when the content was shown first.
        if (m_content && m_content->IsWindow()) { m_content->ShowWindow(SW_SHOWNA); }
    }
    return result;
}

int CLayeredFrameDlg::FollowContent(int left, int top, int right, int bottom) {
    m_frameLeads = false;
    MoveWindow(
        FrameGeometry::FrameRectAroundContent(CRect(left, top, right, bottom), m_scale, m_layout.followInset),
        TRUE);
    if (IsWindowVisible()) { ClearContentPlace(); }
    return 0;
}

void CLayeredFrameDlg::OnDestroy() {
    CDialog::OnDestroy();
    m_composed.reset();
    // The system has destroyed the owned content window before this one; only the object is left.
    m_content.reset();
}

BOOL CLayeredFrameDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        if (msg->wParam == VK_TAB && m_content && m_content->TakeKeyboard(::GetKeyState(VK_SHIFT) < 0)) {
            return TRUE;
        }
        // The dialog manager would turn these into IDOK and IDCANCEL and end the frame: a stray key would
        // then close the main window without its closing question, or start the program without the agree
        // box. A frame ends only through its content's buttons and its own messages.
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) { return TRUE; }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CLayeredFrameDlg::OnClose() {
    CDialog::OnClose();
    // After the loop has been told to end: whatever the content ends now lets control return to it.
    if (m_content && m_content->m_hWnd) { m_content->OnFrameClosing(); }
}
