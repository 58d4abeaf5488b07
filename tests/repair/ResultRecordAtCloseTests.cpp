// The result record of a success is never cut off by the close: the monitor thread that sends it through the
// feedback library is let finish the call (the library keeps to its own limit) before it is stopped. Real
// threads and real time: the monitor takes its steps a second apart.
#include <atomic>
#include <climits>
#include <mutex>
#include <thread>

#include "tests/repair/RepairFixture.h"

namespace repair_test {
namespace {

// A feedback library that takes its time with the record, as one does with a slow collector.
class SlowFeedback : public IFeedbackSender {
public:
    static constexpr DWORD kCallMs = 3500;

    void CustomerFeedbackEx(const wchar_t*, const wchar_t*, int, const wchar_t*,
                            const wchar_t* deviceText) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_deviceText = deviceText;
        }
        started = true;
        ::Sleep(kCallMs);
        finished = true;
    }
    std::wstring DeviceText() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_deviceText;
    }

    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};

private:
    std::mutex m_mutex;
    std::wstring m_deviceText;
};

TEST(ResultRecordAtClose, TheCloseRightAfterASuccessWaitsForTheRecordCall) {
    EventLog log;
    FakeConsole console{log, nullptr};
    FakePresenter presenter{log};
    FakeLocalButton button{log};
    CProgressState progress;
    SlowFeedback feedback;
    auto controller =
        std::make_unique<CRepairController>(console, presenter, feedback, button, nullptr, &progress);
    // The largest device type a device file can give: its record's text does not overflow.
    controller->SetDeviceType(INT32_MAX);
    console.processState = 0;  // DISM ends right after its 100.0 %
    controller->StartUp("example.test");
    CRepairControllerTestAccess::StartOnlineRepair(*controller);
    console.Deliver(kImageVersionLine);
    console.Deliver(kDismDone);

    // The monitor's next step shows the success (the prompt returns at once) and sends the record.
    ASSERT_TRUE(
        test_support::WaitUntil([&] { return feedback.started.load(); }, kRepairWaitMs, kRepairPollMs));
    // The user closes the main window at once: the close, then the panel's destruction.
    controller->EndForClose();
    controller->Shutdown();
    EXPECT_TRUE(feedback.finished) << "the record call was cut off by the stop";
    EXPECT_FALSE(CRepairControllerTestAccess::Monitor(*controller).IsRunning());
    EXPECT_EQ(feedback.DeviceText(), L"2147483648");
    controller.reset();
}

}  // namespace
}  // namespace repair_test
