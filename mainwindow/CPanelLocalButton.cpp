#include "mainwindow/CPanelLocalButton.h"

#include "controls/CGDIPngButton.h"
#include "res/resource.h"

void CPanelLocalButton::EnableLocal(bool enable) {
    m_wanted = enable;
    const HWND panel = m_panel;
    if (panel == nullptr) { return; }
    if (::GetWindowThreadProcessId(panel, nullptr) == ::GetCurrentThreadId()) {
        ApplyOnPanelThread();
    } else {
        ::PostMessageW(panel, WM_APPLY_LOCAL_STATE, 0, 0);
    }
}

void CPanelLocalButton::ApplyOnPanelThread() {
    if (!m_button.IsWindow()) { return; }
    const bool enable = m_wanted;
    // Every piece of the start-up ping's output asks for LOCAL again. A button already in that state is left
    // alone: drawn again, it would blend its picture over the snapshot of its own first drawing, and its
    // shadow would darken with the number of pieces the ping's output happened to come in.
    if (m_applied == (enable ? Applied::Enabled : Applied::Disabled)) { return; }
    m_applied = enable ? Applied::Enabled : Applied::Disabled;
    m_button.EnableWindow(enable ? TRUE : FALSE);
    // An owner-drawn button shows its grey picture only when asked to.
    m_button.SetDisabledLook(enable ? FALSE : TRUE);
}
