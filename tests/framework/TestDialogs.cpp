#include "tests/framework/TestDialogs.h"

// clang-format off
BEGIN_MESSAGE_MAP(CHookDialog, CDialog)
    ON_MESSAGE(WM_APP, &CHookDialog::OnApp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

void CHookDialog::OnDestroy() {
    if (destroyLog) { destroyLog->push_back("destroy " + std::to_string(TemplateId())); }
    CDialog::OnDestroy();
}

BOOL CHookDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (onInit) { onInit(*this); }
    return TRUE;
}

BOOL CHookDialog::PreTranslateMessage(MSG* msg) {
    if (preTranslateLog && msg->message != WM_TIMER && msg->message != WM_PAINT) {
        preTranslateLog->push_back("dialog " + std::to_string(TemplateId()));
    }
    if (onPreTranslate) { return onPreTranslate(*this, msg); }
    return CDialog::PreTranslateMessage(msg);
}

void CHookDialog::OnCancel() {
    ++cancels;
    CDialog::OnCancel();
}

LRESULT CHookDialog::OnApp(WPARAM wParam, LPARAM lParam) { return onApp ? onApp(*this, wParam, lParam) : 0; }

// clang-format off
BEGIN_MESSAGE_MAP(CRecordingButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_APP, &CRecordingButton::OnApp)
END_MESSAGE_MAP()
// clang-format on

void CRecordingButton::PreSubclassWindow() {
    // Records whether the handle already led back to this object when the hook ran.
    boundBeforeHook = m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this;
    procAtPreSubclass = ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC);
}

void CRecordingButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    ++draws;
    drawnId = drawItem->CtlID;
}

BOOL CRecordingButton::PreTranslateMessage(MSG* msg) {
    if (preTranslateLog && msg->message != WM_TIMER && msg->message != WM_PAINT) {
        preTranslateLog->push_back("button");
    }
    return FALSE;
}

void CRecordingButton::PostNcDestroy() {
    postNcDestroyRan = true;
    hwndAtPostNcDestroy = m_hWnd;
}

void CRecordingButton::OnLButtonDown(UINT, POINT) {
    ++buttonDowns;
    // Counting does not swallow the click: the button's normal handling still follows.
    Default();
}

LRESULT CRecordingButton::OnApp(WPARAM, LPARAM) {
    ++appMessages;
    return 77;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) { return false; }
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}
