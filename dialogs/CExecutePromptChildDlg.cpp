#include "dialogs/CExecutePromptChildDlg.h"

#include <algorithm>
#include <string>

#include "controls/CCaptionText.h"
#include "controls/GdiplusOnDemand.h"
#include "controls/PngPicture.h"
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
    : CContentDlg(IDD_OVERLAY_CONTENT, /*dragging=*/false, IDB_OVERLAY_BACK), m_progress(progress) {}

CExecutePromptChildDlg::~CExecutePromptChildDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CExecutePromptChildDlg, CContentDlg)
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

    // The status line draws its piece of the background picture behind its text; it shares the content's
    // picture, decoded here should the content not have painted yet.
    m_status.SetMode(CDrawStateInfoStatic::kSingleLineLeft);
    m_status.SetTextColor(RGB(255, 255, 255));
    m_status.SetBackImage(BackgroundPicture(), CRect(10, 42, 194, 62));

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

bool CExecutePromptChildDlg::LoadBarPictures() {
    if (!m_track) { m_track = LoadPngPicture(IDB_PROGRESS_TRACK); }
    if (!m_fill) { m_fill = LoadPngPicture(IDB_PROGRESS_FILL); }
    return m_track && m_fill;
}

// The background is the content's; bar and percentage go over it before the buffer reaches the screen, so
// nothing flickers. Without the bar's pictures nothing of the paint is shown.
bool CExecutePromptChildDlg::DrawOverBackground(HDC buffer, const CRect& client) {
    if (!LoadBarPictures()) { return false; }
    const int barTop = client.bottom - kBarBottomOffset;
    const int barLeft = client.left + kBarLeft;
    // Both pictures are shown at their own size: the fill is cut to its width, never stretched, so its
    // stripes stay where they are as the bar grows.
    m_track->Blit(buffer, barLeft, barTop, 0, 0, kBarWidth, kBarHeight);
    const int fillWidth = FillWidth(m_progress.Percent());
    if (fillWidth > 0) { m_fill->Blit(buffer, barLeft, barTop, 0, 0, fillWidth, m_fill->Height()); }

    // The percentage is text drawn by GDI+, the only part of the overlay that needs it.
    if (!EnsureGdiplus()) { return true; }
    Gdiplus::Graphics graphics(buffer);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    const CCaptionText caption;
    const std::wstring text = m_progress.ProgressText();
    caption.Draw(
        graphics, text.c_str(), static_cast<int>(text.size()),
        Gdiplus::RectF(kTextLeft, static_cast<float>(barTop), kTextWidth, static_cast<float>(kBarHeight)));
    return true;
}

void CExecutePromptChildDlg::OnDestroy() {
    CContentDlg::OnDestroy();
    KillTimer(kRefreshTimerId);
    // The status line paints no piece of the background once its dialog is gone.
    m_status.SetBackImage(nullptr, CRect());
    m_track.reset();
    m_fill.reset();
    m_status.StopRefresh();
}
