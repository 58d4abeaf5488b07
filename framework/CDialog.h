#pragma once
// CDialog: a dialog made from a template resource, run modally with our own message loop (DoModal) or
// created modeless (Create). The modal loop offers every message to PreTranslateMessage of its target window
// and of each parent up to the dialog before the dialog manager sees it, and it runs on whatever thread calls
// DoModal, so a modal dialog can be shown from a worker thread.
#include <atomic>

#include "framework/CWnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; returns the EndDialog result (-1 when the window cannot be created).
    // Owner: the parent given at construction, else the application's main window when it exists.
    // The owner is disabled while the loop runs and re-enabled before DoModal returns (if it was enabled).
    // After OnInitDialog the dialog is centred if it did not move during it and its template asks for no
    // position; then it is shown. When the loop ends the window is destroyed.
    virtual INT_PTR DoModal();

    // Creates the dialog modeless: a popup owned by parent (or child, as the template says).
    BOOL Create(UINT templateId, CWnd* parent = nullptr);

    // Ends a modal loop with result. For a modeless dialog it does nothing: no key or button can make a
    // content dialog disappear from under its frame. Other threads end a dialog by sending it a message
    // whose handler calls this; the loop wakes up even then.
    void EndDialog(INT_PTR result);

    virtual BOOL OnInitDialog();  // binds controls (DoDataExchange); TRUE: default focus
    virtual void OnOK();          // EndDialog(IDOK)
    virtual void OnCancel();      // EndDialog(IDCANCEL)
    virtual void DoDataExchange(CDataExchange* dx);

    // Keyboard navigation of the dialog manager (Enter, Escape, Tab) for this dialog. Enter on one of its
    // push buttons that has the focus presses that button (PressFocusedButton); a navigation key makes the
    // focus cue visible (ShowKeyboardCues).
    BOOL PreTranslateMessage(MSG* msg) override;

    // Enter (WM_KEYDOWN VK_RETURN) while one of this dialog's enabled push buttons has the focus: the
    // button's click is sent to the dialog and TRUE returned. The dialog manager would send the default
    // button's id instead, which for a picture button is never the focused one. Contents that swallow Enter
    // ask this first.
    BOOL PressFocusedButton(const MSG* msg);

    // The focus cues of this dialog's controls: hidden from creation until the keyboard is used in the
    // dialog, as the system does, so that windows look the same until then. Our buttons draw their cue only
    // once KeyboardCuesShown is true (the system's own setting may show cues from the start).
    void ShowKeyboardCues();
    bool KeyboardCuesShown() const { return m_keyboardCues; }

    // Centres the window over `over` (its window rectangle), or over the work area of the monitor of the
    // application's main window when `over` is null, hidden or minimised; kept inside that work area.
    void CenterWindow(HWND over = nullptr);

    bool IsModal() const { return m_modal; }
    UINT TemplateId() const { return m_templateId; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // WM_CLOSE: OnCancel, at once (a class that maps WM_CLOSE without its own OnClose gets this one).
    void OnClose();

    CWnd* m_parent = nullptr;

private:
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND owner, bool hideDuringInit);
    void RunModalLoop();
    bool PreTranslateInput(MSG* msg);
    void AutoCenterAfterInit(const RECT& before);

    UINT m_templateId;
    bool m_modal = false;
    std::atomic<bool> m_continueModal{false};  // read by the loop, may be cleared from a sent message
    INT_PTR m_result = -1;
    HWND m_modalOwner = nullptr;
    bool m_disabledOwner = false;  // DoModal disabled the owner and enables it again
    DWORD m_templateStyle = 0;     // style of the template as written (before WS_VISIBLE was taken away)
    bool m_keyboardCues = false;   // the keyboard has been used in this dialog
};
