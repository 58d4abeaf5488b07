#pragma once
// CPanelLocalButton: the LOCAL button of the main panel as the repair workflow enables it, from any thread.
#include <windows.h>

#include <atomic>

#include "repair/ILocalButton.h"

class CGDIPngButton;

class CPanelLocalButton : public ILocalButton {
public:
    // Posted to the panel by threads other than its own; the panel answers it with ApplyOnPanelThread.
    static constexpr UINT kApplyMessage = WM_APP + 1;

    explicit CPanelLocalButton(CGDIPngButton& button) : m_button(button) {}

    // The panel's window from its initialisation until its destruction; none before and after.
    void Attach(HWND panel) { m_panel = panel; }
    void Detach() { m_panel = nullptr; }

    // On the panel's own thread the change is made at once. Other threads post it: the panel's thread waits
    // for the monitor and the console's output thread at shutdown, so they must never wait for it.
    void EnableLocal(bool enable) override;
    // Makes the button show the state asked for last. A late posted request therefore never brings back an
    // older state.
    void ApplyOnPanelThread();

    bool Wanted() const { return m_wanted.load(); }

private:
    CGDIPngButton& m_button;
    std::atomic<HWND> m_panel{nullptr};
    std::atomic<bool> m_wanted{false};
};
