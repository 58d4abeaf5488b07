#pragma once
// CExecutePromptChildDlg: the face of the execute prompt overlay: a status line that refreshes itself and a
// progress bar with the percentage on it, both read from the shared progress state.
#include <windows.h>

#include <memory>

#include "controls/CDrawStateInfoStatic.h"
#include "controls/CPicture.h"
#include "frame/CContentDlg.h"

class CProgressState;

class CExecutePromptChildDlg : public CContentDlg {
public:
    static constexpr UINT_PTR kRefreshTimerId = 1;
    static constexpr UINT kRefreshTimerMs = 500;
    // The bar in client pixels (not scaled): left edge, distance of its top from the bottom, full size.
    static constexpr int kBarLeft = 30;
    static constexpr int kBarBottomOffset = 25;
    static constexpr int kBarWidth = 191;
    static constexpr int kBarHeight = 9;
    // Where the percentage is written, relative to the bar's top edge for y.
    static constexpr float kTextLeft = 117.0f;
    static constexpr float kTextWidth = 30.0f;

    // Width of the filled part of the bar: two pixels per percent, at most the whole bar, never negative.
    static int FillWidth(int percent);

    explicit CExecutePromptChildDlg(CProgressState& progress);
    ~CExecutePromptChildDlg() override;

    void LayoutControls() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The overlay cannot be dragged.
    CRect GetDragStrip(const CRect& clientOnScreen) const override;

    // Track, fill and percentage over the background, in the content's off-screen buffer.
    bool DrawOverBackground(HDC buffer, const CRect& client) override;
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    bool LoadBarPictures();

    CProgressState& m_progress;
    CDrawStateInfoStatic m_status;
    std::shared_ptr<const CPicture> m_track;
    std::shared_ptr<const CPicture> m_fill;
    int m_lastPercent = 0;
};
