#pragma once
// CCorvaneSfcRepairDlgOP: the main content panel, the face of the main window pair. It shows the LOCAL button
// that starts a repair, CLOSE, MIN, MORETOOLS, the title and the feedback link; it runs service client
// discovery, the repair sequence with its monitor thread and the version check when it starts.
#include <windows.h>

#include <memory>

#include "controls/CDrawTextStatic.h"
#include "controls/CGDIPngButton.h"
#include "dialogs/CDialogPresenter.h"
#include "frame/CContentDlg.h"
#include "mainwindow/CFeedbackLibrarySender.h"
#include "mainwindow/CPanelLocalButton.h"
#include "mainwindow/CSfcRepairConsole.h"
#include "repair/CRepairController.h"

class CServiceClientDetector;
class IDriveSystem;

class CCorvaneSfcRepairDlgOP : public CContentDlg {
public:
    // The title at the bottom left; the feedback link keeps its template text.
    static constexpr const wchar_t* kFeedbackLinkText = L"反馈问题";
    static constexpr COLORREF kTitleColor = RGB(153, 153, 153);
    static constexpr COLORREF kLinkTextColor = RGB(92, 92, 255);
    static constexpr COLORREF kLinkHighlightColor = RGB(0, 0, 255);
    static constexpr COLORREF kTextBackColor = RGB(255, 255, 255);
    // The design client area; a wider one is a scaled panel.
    static constexpr int kDesignWidth = 400;
    // The drag strip: the top 50 pixels without the right-most 86, where CLOSE and MIN sit. Not scaled.
    static constexpr int kDragStripHeight = 50;
    static constexpr int kDragStripRightCut = 86;

    // Where the controls go in a client rectangle at a scale factor, for the measured widths of the title and
    // of the feedback link's text.
    struct Layout {
        CRect close;
        CRect min;
        CRect local;
        CRect moreTools;
        CRect title;
        CRect feedback;
    };
    static Layout ComputeLayout(const RECT& client, float scale, int titleWidth, int feedbackWidth);
    // MORETOOLS is offered only when no service client was found.
    static bool ShowsMoreTools(int deviceType) { return deviceType <= 0; }

    // The machine's own drives for service client discovery.
    CCorvaneSfcRepairDlgOP();
    // Discovery looks at `drives` instead (a test's drives; they must outlive the panel).
    explicit CCorvaneSfcRepairDlgOP(IDriveSystem& drives);
    ~CCorvaneSfcRepairDlgOP() override;

    void LayoutControls() override;
    // A run in progress is given up (see CRepairController::EndForClose).
    void OnFrameClosing() override;

    int DeviceType() const { return m_deviceType; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    CRect GetDragStrip(const CRect& clientOnScreen) const override;

    void OnDestroy();
    void OnLButtonDown(UINT flags, POINT point);
    void OnBnClickedClose();
    void OnBnClickedMin();
    void OnBnClickedLocal();
    void OnBnClickedMoreTools();
    LRESULT OnApplyLocalState(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CRect m_clientRect;
    CGDIPngButton m_btnClose;
    CGDIPngButton m_btnMin;
    CGDIPngButton m_btnLocal;
    CGDIPngButton m_btnMoreTools;
    CDrawTextStatic m_versionText;
    CDrawTextStatic m_feedbackText;

    std::unique_ptr<CServiceClientDetector> m_clientDetector;
    int m_deviceType = 0;

    // What the repair sequence works with; declared before it, so that they outlive it.
    CSfcRepairConsole m_repairConsole;
    CDialogPresenter m_presenter;
    CFeedbackLibrarySender m_feedbackSender;
    CPanelLocalButton m_localButton;
    CRepairController m_controller;
};
