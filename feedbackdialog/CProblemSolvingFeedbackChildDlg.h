#pragma once
// CProblemSolvingFeedbackChildDlg: the face of the feedback question: the background that asks whether the
// problem is solved and three picture buttons that send the answer to the feedback library and close the
// pair.
#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

#include "controls/CGDIPngButton.h"
#include "frame/CContentDlg.h"

class CFeedbackLibrary;

class CProblemSolvingFeedbackChildDlg : public CContentDlg {
public:
    // Answer kinds as the feedback library takes them.
    static constexpr int kSolved = 1;
    static constexpr int kUnsolved = 2;
    static constexpr int kOther = 3;

    // Where the buttons go in a client rectangle at a scale factor.
    struct Layout {
        CRect close;
        CRect solved;
        CRect unsolved;
        CRect other;
    };
    static Layout ComputeLayout(const RECT& client, float scale);

    // The two texts of a feedback record: seconds since 1970-01-01 UTC as a signed 32-bit decimal, and the
    // device type plus one (1 no service client, 2 Quillstone, 3 Vireo).
    struct RecordTexts {
        std::wstring time;
        std::wstring device;
    };
    static RecordTexts MakeRecordTexts(std::time_t now, int deviceType);

    // A key-down of Escape or Enter, which the feedback pair swallows.
    static bool IsSwallowedKey(const MSG& msg);

    CProblemSolvingFeedbackChildDlg();
    ~CProblemSolvingFeedbackChildDlg() override;

    // Set by the frame before the window is created.
    void SetFeedbackLibrary(CFeedbackLibrary* feedback) { m_feedback = feedback; }
    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }

    void LayoutControls() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // Sends one record with the answer (and asks the library's feedback question when `askQuestion`), then
    // closes the frame. Without a binding it only closes.
    void SendAnswer(int answerKind, bool askQuestion);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // The top trunc(30·s) pixels of the client area, over its full width.
    CRect GetDragStrip(const CRect& clientOnScreen) const override;

    void OnDestroy();
    void OnBnClickedClose();
    void OnBnClickedSolved();
    void OnBnClickedUnsolved();
    void OnBnClickedOther();

    DECLARE_MESSAGE_MAP()

private:
    CRect m_clientRect;
    CGDIPngButton m_btnClose;
    CGDIPngButton m_btnSolved;
    CGDIPngButton m_btnUnsolved;
    CGDIPngButton m_btnOther;
    CFeedbackLibrary* m_feedback = nullptr;
    int m_deviceType = 0;
};
