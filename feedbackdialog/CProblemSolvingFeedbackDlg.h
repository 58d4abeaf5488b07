#pragma once
// CProblemSolvingFeedbackDlg: the frame of the question whether the tool solved the user's problem, asked
// when the main window closes without a successful repair. It hands the feedback library binding and the
// device type to its content, whose answer buttons close it; the result carries no meaning.
#include "frame/CLayeredFrameDlg.h"

class CFeedbackLibrary;

class CProblemSolvingFeedbackDlg : public CLayeredFrameDlg {
public:
    explicit CProblemSolvingFeedbackDlg(CWnd* parent = nullptr);

    static const FramePairLayout kLayout;

    // Where the answer goes (not owned); without one, the answers only close the dialog.
    void SetFeedbackLibrary(CFeedbackLibrary* feedback) { m_feedback = feedback; }
    // Device type of the service client found at start.
    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }

    // Escape and Enter neither close nor answer the question: swallowed.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    std::unique_ptr<CContentDlg> CreateContent() override;

private:
    CFeedbackLibrary* m_feedback = nullptr;
    int m_deviceType = 0;
};
