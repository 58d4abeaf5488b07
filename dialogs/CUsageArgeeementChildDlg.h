#pragma once
// CUsageArgeeementChildDlg: the face of the start page: background, close and start buttons, the agree box
// that arms the start button, and the link to the usage agreement. Its initialisation binds the feedback
// library, and the process ends there when the library cannot be used.
#include <windows.h>

#include <memory>

#include "controls/CCheckBoxBtn.h"
#include "controls/CDrawTextStatic.h"
#include "controls/CGDIPngButton.h"
#include "frame/CContentDlg.h"

class CUsageArgeeementChildDlg : public CContentDlg {
public:
    // The agree box and the link are sized from the width of this text in the frame's font.
    static constexpr const wchar_t* kMeasuredCaption = L"同意《Corvane服务工具使用许可协议》";
    static constexpr const wchar_t* kInitFailedText = L"工具初始化失败";
    // The link's colours: the light band behind it, and the text colours (the first is the one drawn).
    static constexpr COLORREF kLinkBackColor = RGB(241, 242, 246);
    static constexpr COLORREF kLinkTextColor = RGB(92, 92, 255);
    static constexpr COLORREF kLinkHighlightColor = RGB(0, 0, 255);

    // Where the controls go in a client rectangle at a scale factor, for a measured caption width.
    struct Layout {
        CRect close;
        CRect start;
        CRect agree;
        CRect link;
    };
    static Layout ComputeLayout(const RECT& client, float scale, int captionWidth);

    CUsageArgeeementChildDlg();
    ~CUsageArgeeementChildDlg() override;

    // Creates and publishes the process's feedback record, then loads and initialises the feedback library.
    // When either fails the user is told in a prompt and the process ends with exit code 0.
    void InitFeedbackBinding();
    // Width in pixels of text in the frame window's font.
    int MeasureTextWidth(const wchar_t* text) const;
    void LayoutControls() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The top 50 pixels of the client area without the right-most 86, where the close button sits.
    CRect GetDragStrip(const CRect& clientOnScreen) const override;

    void OnLButtonDown(UINT flags, POINT point);
    void OnDestroy();
    void OnBnClickedAgree();
    void OnBnClickedStart();
    void OnBnClickedClose();

    DECLARE_MESSAGE_MAP()

private:
    void OpenAgreementAddress();

    CGDIPngButton m_btnClose;
    CGDIPngButton m_btnStart;
    CCheckBoxBtn m_agree;
    CDrawTextStatic m_link;
};
