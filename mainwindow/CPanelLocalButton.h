#pragma once
// CPanelLocalButton: the LOCAL button of the main panel as the repair workflow enables it, from any thread.
#include <windows.h>

#include <atomic>

#include "repair/ILocalButton.h"

class CGDIPngButton;

class CPanelLocalButton : public ILocalButton {
public:
    explicit CPanelLocalButton(CGDIPngButton& button) : m_button(button) {}

    // The panel's window from its initialisation until its destruction; none before and after.
    void Attach(HWND panel) { m_panel = panel; }
    void Detach() { m_panel = nullptr; }

    // On the panel's own thread the change is made at once. Other threads post it (WM_APPLY_LOCAL_STATE,
    // which the panel answers with ApplyOnPanelThread): the panel's thread waits for the monitor and the
    // console's output thread at shutdown, so they must never wait for it.
    void EnableLocal(bool enable) override;
    // Makes the button show the state asked for last. A late posted request therefore never brings back an
    // older state.
    void ApplyOnPanelThread();

    bool Wanted() const { return m_wanted.load(); }

private:
    CGDIPngButton& m_button;
    std::atomic<HWND> m_panel{nullptr};
    std::atomic<bool> m_wanted{false};
    // The state last shown, on the panel's thread only.
    enum class Applied { Nothing, Enabled, Disabled } m_applied = Applied::Nothing;
};
