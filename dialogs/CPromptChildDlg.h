#pragma once
// CPromptChildDlg: the face of the prompt (the program's message box): background, message and picture
// buttons.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/CDrawTextStatic.h"
#include "controls/CPngButton.h"
#include "controls/ImageSet.h"
#include "frame/CContentDlg.h"

class CPromptChildDlg : public CContentDlg {
public:
    static constexpr UINT_PTR kHoverTimerId = 34;
    static constexpr UINT kHoverTimerMs = 100;

    // Where the controls go in a client rectangle at a scale factor, and whether the refusing button shows.
    struct Layout {
        CRect close;
        CRect ok;
        CRect cancel;
        CRect message;
        bool twoButtons;
    };
    static Layout ComputeLayout(const RECT& client, float scale, int kind);

    static ImageSet OkImages(int kind);
    static ImageSet CancelImages(int kind);
    static const ImageSet kCloseImages;

    CPromptChildDlg();
    ~CPromptChildDlg() override;

    // Set by the frame before the window is created.
    void SetText(std::wstring text) { m_text = std::move(text); }
    void SetKind(int kind) { m_kind = kind; }
    const std::wstring& GetText() const { return m_text; }
    int GetKind() const { return m_kind; }

    void LayoutControls() override;

    // Escape and Enter would reach the dialog manager of a window that cannot end itself: swallowed.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The top 30 pixels of the client area, less the right-most 26 where the close cross sits (not scaled).
    CRect GetDragStrip(const CRect& clientOnScreen) const override;

    LRESULT OnNcHitTest(POINT screenPoint);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnBnClickedClose();

    DECLARE_MESSAGE_MAP()

private:
    void ResetButtonsLeftBy(POINT screenPoint);

    CPngButton m_btnClose;
    CPngButton m_btnOk;
    CPngButton m_btnCancel;
    CDrawTextStatic m_message;
    std::wstring m_text;
    int m_kind = 1;
};
