#pragma once
// Small dialogs and controls that record what reaches them, shared by the framework tests.
#include <functional>
#include <string>
#include <vector>

#include "framework/Afx.h"
#include "tests/framework/FrameworkTest.h"

// A dialog whose initialisation and private message (WM_APP) run test code.
class CHookDialog : public CDialog {
public:
    explicit CHookDialog(UINT templateId = IDD_TEST_MODAL, CWnd* parent = nullptr)
        : CDialog(templateId, parent) {}

    std::function<void(CHookDialog&)> onInit;
    std::function<LRESULT(CHookDialog&, WPARAM, LPARAM)> onApp;
    std::function<BOOL(CHookDialog&, MSG*)> onPreTranslate;  // nullptr: the base behaviour
    std::vector<std::string>* preTranslateLog = nullptr;
    std::vector<std::string>* destroyLog = nullptr;
    int cancels = 0;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;

protected:
    LRESULT OnApp(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// A button that records its own messages, owner-draw requests and its binding and teardown.
class CRecordingButton : public CButton {
public:
    int appMessages = 0;
    int buttonDowns = 0;
    int draws = 0;
    UINT drawnId = 0;
    bool boundBeforeHook = false;
    LONG_PTR procAtPreSubclass = 0;
    bool postNcDestroyRan = false;
    HWND hwndAtPostNcDestroy = reinterpret_cast<HWND>(1);
    std::vector<std::string>* preTranslateLog = nullptr;

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;
    void OnLButtonDown(UINT flags, POINT point);
    LRESULT OnApp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Pumps the calling thread's messages until `done` holds or `timeoutMs` passed (safety net only).
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
