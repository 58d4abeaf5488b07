#pragma once
// A controller wired to the test doubles, on virtual time, driven step by step from the test thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "repair/CProgressState.h"
#include "repair/CRepairController.h"
#include "tests/repair/CRepairControllerTestAccess.h"
#include "tests/repair/RepairFakes.h"

namespace repair_test {

// GBK bytes of the texts the servicing tools print.
inline const std::string kImageVersionLine =
    "\xD3\xB3\xCF\xF1\xB0\xE6\xB1\xBE: 10.0.19045.2006\r\n";               // 映像版本:
inline const std::string kErrorLine = "\xB4\xED\xCE\xF3: 0x800f0954\r\n";  // 错误:
inline const std::string kPingReply =
    "\xC0\xB4\xD7\xD4 93.184.216.34 \xB5\xC4\xBB\xD8\xB8\xB4: "
    "\xD7\xD6\xBD\xDA=32 \xCA\xB1\xBC\xE4=7ms TTL=56\r\n";  // 来自 … 的回复
inline const std::string kPingTimeout = "\xC7\xEB\xC7\xF3\xB3\xAC\xCA\xB1\xA1\xA3\r\n";  // 请求超时。
inline const std::string kDismDone = "[==========================100.0%==========================]\r\n";

inline const std::wstring kLocalStatus = L"正在进行本地修复,请稍等";
inline const std::wstring kOnlineStatus = L"正在进行联网修复,请稍等";
inline const std::wstring kLocalFailed =
    L"prompt 启动本地修复失败!  如果修复失败或修复后仍有问题，建议您备份数据后重装系统";
inline const std::wstring kOnlineFailed =
    L"prompt 启动联网修复失败! 如果修复失败或修复后仍有问题，建议您备份数据后重装系统";
inline const std::wstring kNetworkMissing = L"prompt 请连接网络，否则无法完成联网修复。现仅完成本地修复！";
inline const std::wstring kSucceeded =
    L"prompt 系统修复成功，本工具调用微软内置命令进行本地和网络修复系统文件，但修复不能解决所有问题，请了解";

inline const std::wstring kSendSfc = L"send sfc /scannow";
inline const std::wstring kSendDism = L"send DISM /Online /Cleanup-image /RestoreHealth";
inline const std::wstring kSendPing = L"send ping -4 example.test";

class RepairFixture : public ::testing::Test {
protected:
    RepairFixture() {
        log.SetTimeSource([this] { return clock.NowMs(); });
        controller =
            std::make_unique<CRepairController>(console, presenter, feedback, button, &clock, &progress);
        clock.AttachMonitor(CRepairControllerTestAccess::Monitor(*controller));
    }
    ~RepairFixture() override {
        if (!m_shutDown) controller->Shutdown();
        controller.reset();
    }
    // The panel's WM_DESTROY; the fixture then does not repeat it.
    void ShutDown() {
        controller->Shutdown();
        m_shutDown = true;
    }

    // Start-up as the panel does it; the real monitor thread then parks, so steps are taken only by Step().
    void StartUp() {
        controller->StartUp("example.test");
        ASSERT_TRUE(clock.WaitForParkedMonitor());
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) CRepairControllerTestAccess::Step(*controller);
    }
    // The run state between the steps the test takes.
    CRepairControllerTestAccess::RunState State() const {
        return CRepairControllerTestAccess::State(*controller);
    }
    bool MonitorRunning() const { return CRepairControllerTestAccess::Monitor(*controller).IsRunning(); }
    // Steps until the condition holds; the number of steps taken, or -1 after the limit.
    int StepUntil(const std::function<bool()>& condition, int limit = 5000) {
        for (int steps = 1; steps <= limit; ++steps) {
            Step();
            if (condition()) return steps;
        }
        return -1;
    }
    std::vector<std::wstring> TextsSince(size_t mark) const {
        std::vector<std::wstring> texts;
        for (const LogEntry& entry : log.Since(mark)) texts.push_back(entry.text);
        return texts;
    }
    // sfc prints its report and its command ends: two steps find it ended and complete the local repair.
    void EndSfc(const std::string& report = std::string(3001, 'x')) {
        console.Deliver(report);
        console.EndCommand();
        Step(2);
        ASSERT_EQ(State().localPercent, 100);
    }
    // Start-up, the ping's answer, LOCAL, sfc complete at once, and the hand-over up to DISM being sent.
    void RunToOnlineRepair() {
        console.Script("ping", {{30, kPingReply}});
        if (!MonitorRunning()) StartUp();
        console.Deliver(kPingReply);
        controller->OnBnClickedLocal();
        EndSfc();
        const int steps = StepUntil([this] { return State().phase == PhaseOnlineRepair; }, 5);
        ASSERT_EQ(steps, 1);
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
