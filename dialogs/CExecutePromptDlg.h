#pragma once
// CExecutePromptDlg: the frame of the execute prompt overlay shown while a repair runs. It is the same size
// at every screen resolution, cannot be dragged, and ends with IDOK when WM_CLOSE_EXECUTE_PROMPT reaches it.
// RequestClose lets any thread close it at any time, even before its window exists. Nothing else ends it:
// neither Enter, Escape nor Alt+F4 (the frame holds the keyboard, the content is shown without activation),
// since the repair goes on behind it and only the end of the run may take its progress away.
#include "dialogs/CEndRequest.h"
#include "frame/CLayeredFrameDlg.h"

class CProgressState;

class CExecutePromptDlg : public CLayeredFrameDlg {
public:
    static const FramePairLayout kLayout;
    static constexpr float kScale = 1.2f;

    // The overlay shows `progress`, the process's shared progress state unless a test hands another.
    explicit CExecutePromptDlg(CProgressState& progress);
    CExecutePromptDlg();

    // From any thread, any number of times. While the window exists: sends it WM_CLOSE_EXECUTE_PROMPT and
    // returns once that has been handled. Before the window exists: remembered, and the window ends as soon
    // as it has initialised, before it shows. After the window is gone: nothing.
    void RequestClose();
    bool CloseRequested() const;

protected:
    std::unique_ptr<CContentDlg> CreateContent() override;
    BOOL OnInitDialog() override;

    // Ends the modal loop with IDOK; returns 0.
    LRESULT OnCloseExecutePrompt(WPARAM wParam, LPARAM lParam);
    // The dialog manager's answers to Enter and Escape, and WM_CLOSE (Alt+F4): ignored.
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CProgressState& m_progress;
    CEndRequest m_close;
};
