#include "feedbackdialog/CProblemSolvingFeedbackDlg.h"

#include "feedbackdialog/CProblemSolvingFeedbackChildDlg.h"
#include "res/resource.h"

const FramePairLayout CProblemSolvingFeedbackDlg::kLayout{
    IDB_FEEDBACK_FRAME,
    SIZE{410, 479},
    FrameRectRule::Centred,
    /*scaleFromScreen=*/true,
    /*contentFromComputedRect=*/false,
    FrameInset{5, 4, 10, 11},
    FrameInset{5, 4, 5, 7},
    /*highQualityShadow=*/false,
    /*contentFollowsFrame=*/true,
    /*title=*/L"rezazazu",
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
    if (CProblemSolvingFeedbackChildDlg::IsSwallowedKey(*msg)) return TRUE;
    return CLayeredFrameDlg::PreTranslateMessage(msg);
}
