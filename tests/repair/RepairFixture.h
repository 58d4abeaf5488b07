#pragma once
// The repair tests' fixture: the rig of RepairRig.h, the texts the servicing tools print and the steps the
// tests share.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/repair/RepairRig.h"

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

// The rig as a test fixture, with the steps the repair tests share.
class RepairFixture : public ::testing::Test, protected RepairRig {
protected:
    // Start-up as the panel does it; the real monitor thread then parks, so steps are taken only by Step().
    void StartUp() {
        controller->StartUp("example.test");
        ASSERT_TRUE(clock.WaitForParkedMonitor());
    }
    // Start-up, and the answer of its ping has arrived: LOCAL is enabled.
    void StartUpAnswered() {
        StartUp();
        console.Deliver(kPingReply);
    }
    // Steps until the condition holds; the number of steps taken, or -1 after the limit.
    int StepUntil(const std::function<bool()>& condition, int limit = 5000) {
        for (int steps = 1; steps <= limit; ++steps) {
            Step();
            if (condition()) { return steps; }
        }
        return -1;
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
        if (!MonitorRunning()) { StartUp(); }
        console.Deliver(kPingReply);
        controller->OnBnClickedLocal();
        EndSfc();
        const int steps = StepUntil([this] { return State().phase == PhaseOnlineRepair; }, 5);
        ASSERT_EQ(steps, 1);
    }
};

}  // namespace repair_test
