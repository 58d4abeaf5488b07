#pragma once
// The repair controller wired to its test doubles on virtual time, as the panel wires it; shared by the
// repair unit tests' fixture and the fault runs, which drive it step by step from the test thread.
#include <memory>
#include <string>
#include <vector>

#include "repair/CProgressState.h"
#include "repair/CRepairController.h"
#include "tests/repair/CRepairControllerTestAccess.h"
#include "tests/repair/RepairFakes.h"

namespace repair_test {

class RepairRig {
public:
    RepairRig() {
        log.SetTimeSource([this] { return clock.NowMs(); });
        controller =
            std::make_unique<CRepairController>(console, presenter, feedback, button, &clock, &progress);
        clock.AttachMonitor(CRepairControllerTestAccess::Monitor(*controller));
    }
    ~RepairRig() {
        if (!m_shutDown) { controller->Shutdown(); }
        controller.reset();
    }
    RepairRig(const RepairRig&) = delete;
    RepairRig& operator=(const RepairRig&) = delete;

    // The panel's WM_DESTROY; the rig then does not repeat it.
    void ShutDown() {
        controller->Shutdown();
        m_shutDown = true;
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) { CRepairControllerTestAccess::Step(*controller); }
    }
    // The run state between the steps the test takes.
    CRepairControllerTestAccess::RunState State() const {
        return CRepairControllerTestAccess::State(*controller);
    }
    bool MonitorRunning() const { return CRepairControllerTestAccess::Monitor(*controller).IsRunning(); }
    std::vector<std::wstring> TextsSince(size_t mark) const {
        std::vector<std::wstring> texts;
        for (const LogEntry& entry : log.Since(mark)) { texts.push_back(entry.text); }
        return texts;
    }

    EventLog log;
    VirtualClock clock{log};
    FakeConsole console{log, &clock};
    FakePresenter presenter{log};
    FakeFeedback feedback{log};
    FakeLocalButton button{log};
    CProgressState progress;
    std::unique_ptr<CRepairController> controller;

private:
    bool m_shutDown = false;
};

}  // namespace repair_test
