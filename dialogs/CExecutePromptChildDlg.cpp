#include "dialogs/CExecutePromptChildDlg.h"

#include <algorithm>
#include <string>

#include "controls/CCaptionText.h"
#include "controls/DrawHelpers.h"
#include "controls/PngResource.h"
#include "framework/CDataExchange.h"
#include "framework/GdiObjects.h"
#include "repair/CProgressState.h"
#include "res/resource.h"

int CExecutePromptChildDlg::FillWidth(int percent) {
    // Clamped before doubling, so no percent can overflow or draw a mirrored piece.
    const int clamped = std::clamp(percent, 0, kBarWidth);
    return std::min(2 * clamped, kBarWidth);
}

CExecutePromptChildDlg::CExecutePromptChildDlg(CProgressState& progress)
    : CContentDlg(IDD_OVERLAY_CONTENT, /*dragging=*/false), m_progress(progress) {}

CExecutePromptChildDlg::~CExecutePromptChildDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CExecutePromptChildDlg, CContentDlg)
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

void CExecutePromptChildDlg::DoDataExchange(CDataExchange* dx) {
    CContentDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_OVERLAY_STATUS, m_status);
}

BOOL CExecutePromptChildDlg::OnInitDialog() {
    CContentDlg::OnInitDialog();
    // The first paint shows the percent of now; the timer repaints only once it differs.
    m_lastPercent = m_progress.Percent();
    SetTimer(kRefreshTimerId, kRefreshTimerMs);
    return TRUE;
}

CRect CExecutePromptChildDlg::GetDragStrip(const CRect&) const { return CRect(); }

void CExecutePromptChildDlg::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    const int height = client.Height();

    // The status line draws its piece of the background picture behind its text. The first background paint
    // loads that picture; should the content not have painted yet, it is loaded here, or the line would
    // start without its background.
    if (!m_background) m_background = LoadPngResource(IDB_OVERLAY_BACK);
    m_status.SetMode(1);
    m_status.SetTextColor(RGB(255, 255, 255));
    m_status.SetBackImage(m_background.get());
    m_status.SetSourceRect(CRect(10, 42, 194, 62));

    const int top = client.top + height / 2 - 10;
    m_status.MoveWindow(CRect(client.left + 30, top, client.right - 10, top + 20), TRUE);
    m_status.InitFontFromParent();
    m_status.StartRefresh();
}

void CExecutePromptChildDlg::OnTimer(UINT_PTR id) {
    const int percent = m_progress.Percent();
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        Invalidate(TRUE);
    }
    // Shown at the status line's next refresh.
    m_status.SetText(m_progress.StatusText());
    CContentDlg::OnTimer(id);
}

bool CExecutePromptChildDlg::LoadPictures() {
    if (!m_background) m_background = LoadPngResource(IDB_OVERLAY_BACK);
    if (!m_track) m_track = LoadPngResource(IDB_PROGRESS_TRACK);
    if (!m_fill) m_fill = LoadPngResource(IDB_PROGRESS_FILL);
    return m_background && m_track && m_fill;
}

// Background, bar and percentage are composed off-screen and copied in one operation, so nothing flickers.
BOOL CExecutePromptChildDlg::OnEraseBkgnd(HDC dc) {
    CRect client;
    GetClientRect(&client);
    CBufferDC buffer(dc, client.Width(), client.Height());
    if (!buffer) return TRUE;
    {
        Gdiplus::Graphics graphics(buffer.Get());
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        const CCaptionText caption;
        if (!LoadPictures()) return TRUE;
        DrawBar(graphics, caption, client);
    }
    buffer.CopyTo(dc);
    return TRUE;
}

void CExecutePromptChildDlg::DrawBar(Gdiplus::Graphics& graphics, const CCaptionText& caption,
                                     const CRect& client) {
    DrawImagePart(graphics, m_background.get(), client, 0, 0, static_cast<int>(m_background->GetWidth()),
                  static_cast<int>(m_background->GetHeight()));
    const int barTop = client.bottom - kBarBottomOffset;
    const int barLeft = client.left + kBarLeft;
    DrawImagePart(graphics, m_track.get(), CRect(barLeft, barTop, barLeft + kBarWidth, barTop + kBarHeight),
                  0, 0, static_cast<int>(m_track->GetWidth()), static_cast<int>(m_track->GetHeight()));
    // The fill is cut to its width, never stretched: its stripes stay where they are as the bar grows.
    const int fillWidth = FillWidth(m_progress.Percent());
    if (fillWidth > 0) {
        DrawImagePart(graphics, m_fill.get(),
                      CRect(barLeft, barTop, barLeft + fillWidth, barTop + kBarHeight), 0, 0, fillWidth,
                      static_cast<int>(m_fill->GetHeight()));
    }
    const std::wstring text = m_progress.ProgressText();
    caption.Draw(
        graphics, text.c_str(), static_cast<int>(text.size()),
        Gdiplus::RectF(kTextLeft, static_cast<float>(barTop), kTextWidth, static_cast<float>(kBarHeight)));
}

void CExecutePromptChildDlg::OnDestroy() {
    CContentDlg::OnDestroy();
    KillTimer(kRefreshTimerId);
    // The status line only borrows the background; it must not paint with it once it is gone.
    m_status.SetBackImage(nullptr);
    m_background.reset();
    m_track.reset();
    m_fill.reset();
    m_status.StopRefresh();
}
