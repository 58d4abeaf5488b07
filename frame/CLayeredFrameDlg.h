#pragma once
// CLayeredFrameDlg: the frame of a window pair. A borderless layered dialog that shows only its shadow
// picture (pushed once with per-pixel alpha), creates its content dialog over itself, and keeps the two
// together: the frame leads until the user first drags the content, from then on the content leads.
#include <windows.h>

#include <memory>

#include "controls/CPicture.h"
#include "frame/FrameGeometry.h"
#include "framework/CDialog.h"

class CContentDlg;

// The numbers that distinguish one pair's frame from another's. The defaults are those of most pairs, so a
// layout names only where it differs.
struct FramePairLayout {
    // PNG resource of the shadow picture.
    UINT shadowPngId = 0;
    // Design frame size in pixels, before scaling.
    SIZE designSize = {0, 0};
    // How the frame rectangle is found.
    FrameRectRule rectRule = FrameRectRule::Centred;
    // true: factor from the screen's LOGPIXELSY; false: keep m_scale as given.
    bool scaleFromScreen = true;
    // true: content placed from the computed rectangle; false: from the frame's window rectangle read after
    // the shadow push.
    bool contentFromComputedRect = false;
    // a, b, c, d: where the content is created.
    FrameInset creationInset = {5, 4, 10, 11};
    // l, t, r, b: the content's place inside the frame when moving together.
    FrameInset followInset = {5, 4, 5, 7};
    // Compose the shadow with high-quality smoothing.
    bool highQualityShadow = false;
    // The frame's own moves carry the content along (while it leads).
    bool contentFollowsFrame = true;
    // Window title set during initialisation, or nullptr for none.
    const wchar_t* title = nullptr;
};

class CLayeredFrameDlg : public CDialog {
public:
    CLayeredFrameDlg(UINT templateId, const FramePairLayout& layout, CWnd* parent = nullptr);
    ~CLayeredFrameDlg() override;

    // Moves the frame around the content's window rectangle (screen coordinates) and stops leading for good.
    // Called by the content's WM_MOVE while it is being dragged. Returns 0.
    int FollowContent(int left, int top, int right, int bottom);

    // Scale factor of the pair. A pair whose layout does not take it from the screen keeps the value given
    // here by its creator (or the constructor's default) before DoModal.
    float m_scale = 1.0f;

    const FramePairLayout& Layout() const { return m_layout; }
    CContentDlg* Content() const { return m_content.get(); }
    bool FrameLeads() const { return m_frameLeads; }

    // Tab at the frame (which holds the keyboard when the pair opens, the content being shown without
    // activation, and again whenever a window above it has closed) moves the keyboard into the content's
    // controls; Enter and Escape at the frame do nothing; everything else as for any dialog.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Runs the base dialog initialisation, OnFrameInit, then scale, frame rectangle, shadow push and content
    // creation. When the shadow picture cannot be loaded the dialog ends at once with IDCANCEL, so that no
    // invisible modal window is left behind. Returns TRUE.
    BOOL OnInitDialog() override;

    // The pair's content object, given whatever it needs before its window exists; the frame then copies its
    // scale factor into it, creates the window over itself, places and shows it and calls LayoutControls.
    virtual std::unique_ptr<CContentDlg> CreateContent() = 0;

    // Runs after the base dialog initialisation and before the frame's geometry is set (system menu, icons).
    virtual void OnFrameInit() {}

    // WM_MOVE: carries the content along while the frame leads (only for layouts with contentFollowsFrame).
    void OnMove(int x, int y);
    // WM_WINDOWPOSCHANGED: shows the content once the frame itself is shown (see CreateContentWindow).
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    // WM_SHOWWINDOW: clears the content's place in the frame's picture before the frame first appears.
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);
    // WM_CLOSE: ends the modal loop with IDCANCEL, then tells the content (OnFrameClosing).
    void OnClose();
    // WM_DESTROY: releases the content object (whose window is gone already).
    // A derived frame that handles WM_DESTROY itself calls this first.
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void TakeScaleFromScreen();
    bool PrepareShadow(const CRect& frameRect);
    bool PushFirstPicture();
    std::unique_ptr<CPicture> ComposeShadow(int width, int height) const;
    bool PushPicture(const CPicture& picture);
    void ClearContentPlace();
    void ClearPlace(const CRect& place);
    void CreateContentWindow(const CRect& base);

    const FramePairLayout m_layout;
    std::unique_ptr<CContentDlg> m_content;
    bool m_showContentWithFrame = false;   // the content waits for the frame to be shown
    std::unique_ptr<CPicture> m_composed;  // the composed picture, until its first push
    SIZE m_pushedSize{};                   // the picture's size, as first pushed
    CRect m_clearedPlace;                  // the content's place, transparent in the pushed picture
    bool m_frameLeads = true;  // the follow flag: the frame carries the content until the first drag
};
