// Runs on real threads: the monitor thread takes the steps, a console thread delivers the output, and the
// test's own thread is the user-interface thread that sits in the overlay's modal loop.
#include <chrono>
#include <cstring>

#include "tests/repair/RepairFixture.h"

namespace repair_test {
namespace {

using Texts = std::vector<std::wstring>;

// The repair console with an output thread of its own, scripted in real milliseconds.
class ThreadedConsole : public IRepairConsole {
public:
    explicit ThreadedConsole(EventLog& log) : m_log(log) {}
    ~ThreadedConsole() override { StopWorker(); }

    void Script(const std::string& commandStart, std::vector<FakeConsole::Piece> pieces) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_scripts[commandStart] = std::move(pieces);
    }
    std::thread::id WorkerId() const { return m_workerId; }
    std::atomic<double> cpuLoad{0.0};

    uint32_t Open() override {
        m_worker = std::thread([this] { Work(); });
        return 9;
    }
    bool SetOutputCallback(uint32_t, ConsoleOutputCallback callback, void* context) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callback = callback;
        m_context = context;
        return true;
    }
    // A command's process ends once its last piece has been delivered (a command without a script runs on);
    // a new command or a clear ends the one before, with what it had still to print.
    bool CmdSend(uint32_t, const char* command, int) override {
        const std::string text(command);
        m_log.Add(L"send " + Widen(text));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_alive = true;
        for (const auto& [start, pieces] : m_scripts) {
            if (text.rfind(start, 0) != 0) { continue; }
            for (size_t i = 0; i < pieces.size(); ++i) {
                m_queue.push_back({Clock::now() + std::chrono::milliseconds(pieces[i].afterMs),
                                   pieces[i].bytes, i + 1 == pieces.size()});
            }
        }
        m_wake.notify_all();
        return true;
    }
    bool CmdClear(uint32_t) override {
        m_log.Add(L"clear");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_alive = false;
        return true;
    }
    bool Wow64DisableWow64Fs(uint32_t) override { return true; }
    bool Wow64RevertWow64Fs(uint32_t) override {
        m_log.Add(L"wow64 revert");
        return true;
    }
    uint8_t GetProcessState(uint32_t) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_alive ? 1 : 0;
    }
    double GetProcessCpuInfo(uint32_t, const wchar_t* imageName) override {
        m_log.Add(std::wstring(L"cpu ") + imageName);
        return cpuLoad;
    }
    bool GetSystemName(uint32_t, char* buffer, int) override {
        strcpy(buffer, "Microsoft Windows 10");
        return true;
    }
    bool Close(uint32_t) override {
        m_log.Add(L"close");
        StopWorker();
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point due;
        std::string bytes;
        bool last;  // the command's process ends after it
    };

    void Work() {
        m_workerId = std::this_thread::get_id();
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_queue.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const Clock::time_point due = m_queue.front().due;
            if (Clock::now() < due) {
                m_wake.wait_until(lock, due);
                continue;
            }
            const std::string bytes = std::move(m_queue.front().bytes);
            const bool last = m_queue.front().last;
            m_queue.pop_front();
            const ConsoleOutputCallback callback = m_callback;
            void* context = m_context;
            lock.unlock();
            if (callback != nullptr) { callback(bytes.data(), static_cast<int>(bytes.size()), context); }
            lock.lock();
            // Still this command's: a clear or a new command meanwhile emptied the queue.
            if (last && m_queue.empty()) { m_alive = false; }
        }
    }
    void StopWorker() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) { m_worker.join(); }
    }

    EventLog& m_log;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_queue;
    std::map<std::string, std::vector<FakeConsole::Piece>> m_scripts;
    ConsoleOutputCallback m_callback = nullptr;
    void* m_context = nullptr;
    bool m_stop = false;
    bool m_alive = false;
    std::thread m_worker;
    std::thread::id m_workerId;
};

// Real pauses on the monitor's stop event, by default a hundred times shorter, except the looks of the wait
// for the ping's answer, which keep their real length so that a busy machine cannot make the answer late.
class FastClock : public IMonitorClock {
public:
    void Attach(const CEventThread& monitor) { m_monitor = &monitor; }
    bool Pause(uint32_t milliseconds) override {
        const uint32_t real =
            milliseconds == CRepairControllerTestAccess::kPingPollMs ? milliseconds : milliseconds / divisor;
        if (m_monitor->WaitForStop(real)) {
            pauseCutByStop = true;
            return false;
        }
        return true;
    }
    int64_t Now() override { return 1700000000; }

    std::atomic<bool> pauseCutByStop{false};
    uint32_t divisor = 100;

private:
    const CEventThread* m_monitor = nullptr;
};

class RepairThreads : public ::testing::Test {
protected:
    RepairThreads() {
        controller =
            std::make_unique<CRepairController>(console, presenter, feedback, button, &clock, &progress);
        clock.Attach(CRepairControllerTestAccess::Monitor(*controller));
        console.Script("ping", {{5, kPingReply}});
    }

    EventLog log;
    ThreadedConsole console{log};
    FastClock clock;
    FakePresenter presenter{log};
    FakeFeedback feedback{log};
    FakeLocalButton button{log};
    CProgressState progress;
    std::unique_ptr<CRepairController> controller;
};

TEST_F(RepairThreads, SuccessfulRun) {
    console.Script("sfc", {{30, std::string(3001, 's')}});
    console.Script("DISM", {{10, kImageVersionLine}, {20, "[====   42.0%   ]"}, {30, kDismDone}});
    presenter.blocking = true;
    const std::thread::id ui = std::this_thread::get_id();

    controller->StartUp("example.test");
    ASSERT_TRUE(test_support::WaitUntil([this] { return button.Enabled(); }, kRepairWaitMs, kRepairPollMs));
    // Returns when the monitor thread closes the overlay.
    controller->OnBnClickedLocal();
    ASSERT_TRUE(test_support::WaitUntil(
        [this] { return log.Count(L"feedback 10027 1.6.22.1104 1 1700000000 1") == 1; }, kRepairWaitMs,
        kRepairPollMs));

    const auto overlay = presenter.Overlay(0);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->runThread, ui);
    EXPECT_NE(overlay->closeThread, ui);
    EXPECT_NE(overlay->closeThread, console.WorkerId());
    ASSERT_EQ(presenter.Prompts().size(), 1u);
    EXPECT_EQ(presenter.Prompts()[0].text, kSucceeded.substr(7));
    EXPECT_EQ(presenter.Prompts()[0].thread, overlay->closeThread);
    EXPECT_EQ(log.Count(kSendDism), 1u);
    EXPECT_FALSE(controller->OfferFeedbackOnClose());

    controller->Shutdown();
    EXPECT_FALSE(CRepairControllerTestAccess::Monitor(*controller).IsRunning());
    EXPECT_TRUE(clock.pauseCutByStop);
    const Texts texts = log.Texts();
    EXPECT_EQ(Texts(texts.end() - 3, texts.end()), (Texts{L"clear", L"wow64 revert", L"close"}));
}

// sfc refuses at once: the monitor thread finds its command ended, shows the prompt and closes the overlay
// the user-interface thread runs.
TEST_F(RepairThreads, RefusalClosesOverlay) {
    console.Script("sfc", {{1, Gbk(L"您必须是管理员才能运行 sfc 实用程序。")}});
    presenter.blocking = true;
    clock.divisor = 1;  // real seconds: the estimate stays below 2 % however late the output thread runs
    controller->StartUp("example.test");
    ASSERT_TRUE(test_support::WaitUntil([this] { return button.Enabled(); }, kRepairWaitMs, kRepairPollMs));
    controller->OnBnClickedLocal();

    ASSERT_EQ(presenter.Prompts().size(), 1u);
    EXPECT_EQ(presenter.Prompts()[0].text, kLocalFailed.substr(7));
    EXPECT_NE(presenter.Prompts()[0].thread, std::this_thread::get_id());
    EXPECT_NE(presenter.Prompts()[0].thread, console.WorkerId());
    EXPECT_EQ(presenter.Overlay(0)->closeThread, presenter.Prompts()[0].thread);
    ASSERT_TRUE(test_support::WaitUntil([this] { return button.Enabled(); }, kRepairWaitMs, kRepairPollMs));
    controller->Shutdown();
}

// Closing the panel during the idle wait: the monitor leaves its pause at the stop request and ends on its
// own, and DISM is never sent.
TEST_F(RepairThreads, StopDuringIdleWaitEndsMonitorOnItsOwn) {
    console.Script("sfc", {{10, std::string(3001, 's')}});
    console.cpuLoad = 0.5;
    controller->StartUp("example.test");
    ASSERT_TRUE(test_support::WaitUntil([this] { return button.Enabled(); }, kRepairWaitMs, kRepairPollMs));
    controller->OnBnClickedLocal();
    ASSERT_TRUE(test_support::WaitUntil([this] { return log.Count(L"cpu TiWorker.exe") >= 2; }, kRepairWaitMs,
                                        kRepairPollMs));

    controller->Shutdown();
    EXPECT_TRUE(clock.pauseCutByStop);
    EXPECT_FALSE(CRepairControllerTestAccess::Monitor(*controller).IsRunning());
    EXPECT_EQ(log.Count(kSendDism), 0u);
}

}  // namespace
}  // namespace repair_test
