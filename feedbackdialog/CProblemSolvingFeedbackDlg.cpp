#include "feedbackdialog/CProblemSolvingFeedbackDlg.h"

#include "feedbackdialog/CProblemSolvingFeedbackChildDlg.h"
#include "res/resource.h"

const FramePairLayout CProblemSolvingFeedbackDlg::kLayout{
    .shadowPngId = IDB_FEEDBACK_FRAME,
    .designSize = {410, 479},
    .title = L"rezazazu",
};

CProblemSolvingFeedbackDlg::CProblemSolvingFeedbackDlg(CWnd* parent)
    : CLayeredFrameDlg(IDD_FEEDBACK_FRAME, kLayout, parent) {}

std::unique_ptr<CContentDlg> CProblemSolvingFeedbackDlg::CreateContent() {
    auto content = std::make_unique<CProblemSolvingFeedbackChildDlg>();
    content->SetFeedbackLibrary(m_feedback);
    content->SetDeviceType(m_deviceType);
    return content;
}

BOOL CProblemSolvingFeedbackDlg::PreTranslateMessage(MSG* msg) {
    if (CProblemSolvingFeedbackChildDlg::IsSwallowedKey(*msg)) { return TRUE; }
    return CLayeredFrameDlg::PreTranslateMessage(msg);
}
