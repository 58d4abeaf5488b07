#pragma once
// CPromptDlg: the program's own message box, the frame of the prompt pair. Callers set the text, the kind and
// (inside the main window) the scale factor, then run it modally on any thread; the result says which
// button ended it.
#include <string>

#include "dialogs/CEndRequest.h"
#include "frame/CLayeredFrameDlg.h"

class CPromptDlg : public CLayeredFrameDlg {
public:
    static const FramePairLayout kLayout;

    // Prompt kinds: 1 Yes, 2 Yes and No, 3 Confirm, 4 Confirm and Cancel.
    explicit CPromptDlg(CWnd* parent = nullptr);

    void SetText(std::wstring text) { m_text = std::move(text); }
    void SetKind(int kind) { m_kind = kind; }
    const std::wstring& GetText() const { return m_text; }
    int GetKind() const { return m_kind; }

    // DoModal: IDOK after the accepting button, IDCANCEL after the refusing button or the close cross.
    // m_scale (from CLayeredFrameDlg) is the factor the caller gives; 1.0 unless set.

    // From any thread, any number of times: the prompt ends with IDCANCEL, as its close cross would end it.
    // While the window exists the request is posted to it; before, it is remembered and the window ends as
    // soon as it has initialised, before it shows. Used when the program closes under an open prompt.
    void RequestEnd();

protected:
    std::unique_ptr<CContentDlg> CreateContent() override;
    BOOL OnInitDialog() override;
    void OnDestroy();

    // WPARAM 1: the accepting button; anything else: refused. Returns 0.
    LRESULT OnPromptResult(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_text;
    int m_kind = 1;
    CEndRequest m_end;
};
