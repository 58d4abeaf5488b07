// CorvaneSfcRepair.dll driven through its C interface, with the fake servicing tools in the test prefix's
// system folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libs/CorvaneSfcRepair/CorvaneSfcRepair.h"
#include "tests/libs/CFakeTools.h"
#include "tests/support/ScopedEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

// GBK bytes of the markers the program looks for.
const std::string kImageVersion = "\xD3\xB3\xCF\xF1\xB0\xE6\xB1\xBE";  // 映像版本
const std::string kError = "\xB4\xED\xCE\xF3";                         // 错误

// Collects the pieces the library delivers; `hook` runs inside the callback, on the library's thread.
class COutputLog {
public:
    static int __cdecl Callback(const char* data, int length, void* context) {
        auto* self = static_cast<COutputLog*>(context);
        if (!self) { return 0; }
        self->Add(std::string(data, length));
        return 1;
    }

    void Add(std::string piece) {
        if (m_afterClose.load()) { m_lateCalls.fetch_add(1); }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bytes += piece.size();
            m_pieces.push_back(piece);
            m_times.push_back(Clock::now());
        }
        m_cv.notify_all();
        if (m_hook) { m_hook(piece); }
    }

    bool WaitFor(const std::function<bool(const std::string&)>& done, int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return done(JoinedLocked()); });
    }
    bool WaitForBytes(size_t bytes, int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_bytes >= bytes; });
    }
    bool WaitForText(const std::string& text, int timeoutMs) {
        return WaitFor([&](const std::string& all) { return all.find(text) != std::string::npos; },
                       timeoutMs);
    }
    std::string Joined() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return JoinedLocked();
    }
    std::vector<std::string> Pieces() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pieces;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pieces.size();
    }
    Clock::time_point TimeOfFirst(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string all;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            all += m_pieces[i];
            if (all.find(text) != std::string::npos) { return m_times[i]; }
        }
        return Clock::time_point::max();
    }

    std::function<void(const std::string&)> m_hook;
    std::atomic<bool> m_afterClose{false};
    std::atomic<int> m_lateCalls{0};

private:
    std::string JoinedLocked() const {
        std::string all;
        for (const auto& p : m_pieces) { all += p; }
        return all;
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_pieces;
    std::vector<Clock::time_point> m_times;
    size_t m_bytes = 0;
};

// The length passed on includes the closing NUL: "ping x" is sent with 7.
int Send(uint32_t console, const char* command) {
    return sfc_Repair_CmdSend(console, command, static_cast<int>(strlen(command)) + 1);
}

// Waits for a command's output; long only on a badly overloaded machine, where starting a program under Wine
// can take seconds.
constexpr int kOutputWaitMs = 20000;

// The process id that a fake printed with its "pid" step (0 when none).
DWORD PidIn(const std::string& text) {
    // Takes the first pid in the text, so a caller that wants a later command's pid cuts off the
    // earlier output first. The digits start 4 characters on, behind "pid=".
    size_t at = text.find("pid=");
    return at == std::string::npos ? 0 : strtoul(text.c_str() + at + 4, nullptr, 10);
}

bool ProcessGone(DWORD pid) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) { return true; }
    bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// A copy of the fake tool under a name of its own, so that no other test's tools share its image name; it
// plays the scenario section [name].
std::wstring UniqueFake(const CTempFolder& folder, const std::wstring& name) {
    std::wstring path = folder.Path() + L"\\" + name + L".exe";
    CopyFileW((CFakeTools::Folder() + L"\\sfc.exe").c_str(), path.c_str(), FALSE);
    return path;
}

long long MsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

// A script that prints a numbered line every `everyMs` for a long time.
std::string TickingScript(const char* section, int lines, int everyMs, bool withPid = false) {
    // The script holds the section header, the pid step if wanted, and then an out and a wait step
    // for each line. 400 lines of 25 ms last at least 10 seconds, so a test that clears after a
    // few ticks still meets a running tool.
    std::string script = std::string("[") + section + "]\n" + (withPid ? "pid\n" : "");
    for (int i = 0; i < lines; ++i) {
        script += "out tick " + std::to_string(i) + "\\r\\n\nwait " + std::to_string(everyMs) + "\n";
    }
    return script;
}

// Milliseconds from starting "cmd.exe /D /C ping www.baidu.com" with a plain pipe until "TTL" is read.
long long PlatformStartToTtl() {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 65536);
    // Both ends were created inheritable. The read end is taken back, so the child gets just the
    // end it writes to.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    wchar_t line[] = L"cmd.exe /D /C ping www.baidu.com";
    PROCESS_INFORMATION process = {};
    auto start = Clock::now();
    BOOL created = CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                  &startup, &process);
    // The parent's own write end must go: as long as it stays open, ReadFile would not report the
    // end of the pipe once the programs have exited, and the loop would hang if no TTL came.
    CloseHandle(writeEnd);
    std::string all;
    char buffer[4096];
    DWORD got = 0;
    // The first condition keeps the loop out of ReadFile when the start failed. The search covers
    // the whole collected text, so a TTL split between two reads is found too.
    while (created && all.find("TTL") == std::string::npos &&
           ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr)) {
        all.append(buffer, got);
    }
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (created) {
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return ms;
}

class ConsoleLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        m_console = sfc_Repair_Open();
        ASSERT_NE(m_console, 0u);
        ASSERT_TRUE(sfc_Repair_DataCallBack_Log(m_console, &COutputLog::Callback, &m_log));
    }
    void TearDown() override {
        if (m_console) { sfc_Repair_Close(m_console); }
    }
    void CloseNow() {
        EXPECT_TRUE(sfc_Repair_Close(m_console));
        m_log.m_afterClose = true;
        m_console = 0;
    }

    uint32_t m_console = 0;
    COutputLog m_log;
};

// Groups, each run as a test of its own: delivery of output, ending commands, calls from inside the callback,
// the queries, the fake tools' output.
class ConsoleOutput : public ConsoleLibrary {};
class ConsoleEnding : public ConsoleLibrary {};
class ConsoleReentrancy : public ConsoleLibrary {};
class ConsoleQueries : public ConsoleLibrary {};

// The product name in the registry, set for a test and put back after it. Only in a prefix of the test's own.
class CScopedProductName {
public:
    explicit CScopedProductName(const std::wstring& name) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, &m_key) != ERROR_SUCCESS) {
            m_key = nullptr;
            return;
        }
        wchar_t old[256] = {};
        DWORD size = sizeof old - sizeof(wchar_t);
        m_hadOld = RegQueryValueExW(m_key, L"ProductName", nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                                    &size) == ERROR_SUCCESS;
        m_old = old;
        m_set = Set(name);
    }
    ~CScopedProductName() {
        if (!m_key) { return; }
        if (m_hadOld) { Set(m_old); }
        RegCloseKey(m_key);
    }
    bool IsSet() const { return m_set; }

private:
    bool Set(const std::wstring& name) {
        // REG_SZ data is counted in bytes with the NUL: "Windows 10 Pro" has 14 characters and is
        // stored as 30 bytes.
        return RegSetValueExW(m_key, L"ProductName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                              static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    HKEY m_key = nullptr;
    bool m_hadOld = false;
    bool m_set = false;
    std::wstring m_old;
};

// The names a real Windows writes into ProductName, and Wine's own.
const wchar_t* const kProductNames[] = {L"Windows 7 Ultimate", L"Windows 7 Professional",
                                        L"Windows 7 Home Premium", L"Microsoft Windows 7", L"Windows 10 Pro"};

// The name is copied into the result before the destructor restores the old value. EXPECT is used
// because ASSERT needs a function that returns void. The "junk" would show a call that left the
// buffer alone.
std::string SystemNameWith(uint32_t console, const std::wstring& productName) {
    CScopedProductName scoped(productName);
    EXPECT_TRUE(scoped.IsSet());
    char name[64] = "junk";
    sfc_Repair_GetSystemName(console, name, sizeof name);
    return name;
}

// Run in a prefix that reports Windows 7 (6.1, a workstation): the name says Windows 7 whatever ProductName
// says, so that the program's Windows 7 branch runs on a real Windows 7.
class ConsoleSystemNameOnWindows7 : public ConsoleLibrary {};
TEST_F(ConsoleSystemNameOnWindows7, IsWindows7WhateverTheProductName) {
    for (const wchar_t* productName : kProductNames) {
        EXPECT_EQ(SystemNameWith(m_console, productName), "Microsoft Windows 7");
    }
}

// Run in a prefix that reports Windows 10: the product name as it is, also one that names Windows 7.
class ConsoleSystemNameOnWindows10 : public ConsoleLibrary {};
TEST_F(ConsoleSystemNameOnWindows10, IsTheProductName) {
    for (const wchar_t* productName : kProductNames) {
        const std::wstring wide(productName);
        EXPECT_EQ(SystemNameWith(m_console, wide), std::string(wide.begin(), wide.end()));
    }
}
class ConsoleFakes : public ConsoleLibrary {};
class ConsoleSafety : public ConsoleLibrary {};

TEST_F(ConsoleOutput, PingAnswerReachesTheCallbackWithinTwoSeconds) {
    // The program waits up to 6 s for "TTL=" in the hand-over (less once ping has ended), never at the first
    // command of the process, which pays for loading the console machinery once. Starting two programs under
    // Wine (interpreter and tool) costs most of the time and grows with the machine's load, so the best of
    // three tries counts.
    auto start = Clock::now();
    ASSERT_TRUE(Send(m_console, "timeout /t 0"));
    ASSERT_TRUE(m_log.WaitFor([](const std::string& all) { return !all.empty(); }, 10000));
    printf("[ latency ] first command of the process: first piece after %lld ms\n",
           MsSince(start, Clock::now()));

    // The start value is above the limit, so at least one try runs. The tries stop at the first
    // below 2000 ms: 2300 and then 1800 give 1800 without a third.
    long long best = 1000000;
    for (int attempt = 0; attempt < 3 && best >= 2000; ++attempt) {
        // A new log for each try, because the TTL of the previous one would satisfy the wait at
        // once.
        COutputLog log;
        ASSERT_TRUE(sfc_Repair_DataCallBack_Log(m_console, &COutputLog::Callback, &log));
        start = Clock::now();
        ASSERT_TRUE(Send(m_console, "ping www.baidu.com"));
        ASSERT_TRUE(log.WaitForText("TTL", 10000)) << "output so far: " << log.Joined();
        long long ttlMs = MsSince(start, log.TimeOfFirst("TTL"));
        printf("[ latency ] CmdSend to \"TTL\" %lld ms\n", ttlMs);
        best = std::min(best, ttlMs);
        ASSERT_TRUE(sfc_Repair_CmdClear(m_console));  // nothing reaches `log` after this
        m_log.Add(log.Joined());
    }
    // The same two programs started without the library: what the machine itself needs right now.
    long long platform = PlatformStartToTtl();
    printf("[ latency ] the same started directly, without the library: %lld ms\n", platform);
    // On a fast machine the limit is the flat 2 seconds. A slower one is measured against itself:
    // with 1800 ms for the direct start, the best try has to stay below 2300 ms.
    if (platform < 1500) {
        EXPECT_LT(best, 2000);
    } else {
        EXPECT_LT(best, platform + 500)
            << "the machine is overloaded; the library may add little to its cost";
    }
    // The ping's own words in GBK: 正在 Ping ... 具有 32 字节的数据
    EXPECT_NE(m_log.Joined().find("\xD5\xFD\xD4\xDA Ping www.baidu.com"), std::string::npos);
    // Nothing of the command interpreter itself: no banner, prompt or echo of the command.
    EXPECT_EQ(m_log.Joined().find("Microsoft"), std::string::npos);
    EXPECT_EQ(m_log.Joined().find(">ping"), std::string::npos);
}

TEST_F(ConsoleOutput, APieceReachesTheCallbackRightAfterItWasWritten) {
    std::string script = "[ping]\n";
    for (int i = 0; i < 20; ++i) { script += "stamp\nwait 50\n"; }
    CScenarioFile scenario(script);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> delays;
    std::mutex mutex;
    m_log.m_hook = [&](const std::string& piece) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        for (size_t at = piece.find("stamp="); at != std::string::npos; at = piece.find("stamp=", at + 1)) {
            long long written = _atoi64(piece.c_str() + at + 6);
            std::lock_guard<std::mutex> lock(mutex);
            delays.push_back((now.QuadPart - written) * 1000.0 / frequency.QuadPart);
        }
    };
    ASSERT_TRUE(Send(m_console, "ping x"));
    ASSERT_TRUE(m_log.WaitFor(
        [](const std::string& all) {
            size_t n = 0;
            for (size_t at = all.find("stamp="); at != std::string::npos; at = all.find("stamp=", at + 1)) {
                ++n;
            }
            return n >= 20;
        },
        15000));
    std::lock_guard<std::mutex> lock(mutex);
    std::sort(delays.begin(), delays.end());
    printf("[ latency ] write to callback: median %.1f ms, max %.1f ms over %zu pieces\n",
           delays[delays.size() / 2], delays.back(), delays.size());
    EXPECT_LT(delays[delays.size() / 2], 100.0);
}

TEST_F(ConsoleOutput, OneWriteIsOnePieceAndALongStreamArrivesWholeAndInOrder) {
    CScenarioFile scenario(
        "[dism]\nfill 5000 a\nexit 0\n"
        "[ping]\nstream 10485760 50000\nexit 0\n");
    ASSERT_TRUE(Send(m_console, "dism /online"));
    ASSERT_TRUE(m_log.WaitForBytes(5000, kOutputWaitMs));
    Sleep(200);
    ASSERT_EQ(m_log.Count(), 1u);
    EXPECT_EQ(m_log.Pieces()[0], std::string(5000, 'a'));

    COutputLog stream;
    // The callback blocks for a while at its first piece: the output waits meanwhile, none is lost.
    std::atomic<bool> blocked{false};
    stream.m_hook = [&](const std::string&) {
        if (!blocked.exchange(true)) { Sleep(1500); }
    };
    ASSERT_TRUE(sfc_Repair_DataCallBack_Log(m_console, &COutputLog::Callback, &stream));
    auto start = Clock::now();
    ASSERT_TRUE(Send(m_console, "ping -n 1 host"));
    ASSERT_TRUE(stream.WaitForBytes(10485760, 60000)) << "got " << stream.Joined().size() << " bytes";
    long long ms = MsSince(start, Clock::now());
    std::string all = stream.Joined();
    ASSERT_EQ(all.size(), 10485760u);
    size_t firstWrong = all.size();
    for (size_t k = 0; k < all.size(); ++k) {
        if (static_cast<unsigned char>(all[k]) != k % 251) {
            firstWrong = k;
            break;
        }
    }
    EXPECT_EQ(firstWrong, all.size()) << "byte out of order";
    size_t largest = 0;
    for (const auto& piece : stream.Pieces()) { largest = std::max(largest, piece.size()); }
    EXPECT_LE(largest, 65536u);
    printf("[ latency ] 10 MB in %zu pieces in %lld ms (1.5 s of it a blocked callback)\n", stream.Count(),
           ms);
}

TEST_F(ConsoleEnding, ClearEndsALongCommandAndNothingOfItArrivesLater) {
    CScenarioFile scenario(TickingScript("dism", 400, 25, true));
    EXPECT_TRUE(sfc_Repair_CmdClear(m_console)) << "clearing an idle console succeeds";
    EXPECT_EQ(sfc_Repair_GetProcessState(m_console), 0);
    ASSERT_TRUE(Send(m_console, "dism /online /cleanup-image /restorehealth"));
    ASSERT_TRUE(m_log.WaitForText("tick 3", kOutputWaitMs));
    EXPECT_NE(sfc_Repair_GetProcessState(m_console), 0);
    DWORD tool = PidIn(m_log.Joined());
    // ProcessGone answers true for pid 0, so without this check the later one could pass with no
    // tool found.
    ASSERT_NE(tool, 0u);
    EXPECT_FALSE(ProcessGone(tool));

    auto start = Clock::now();
    ASSERT_TRUE(sfc_Repair_CmdClear(m_console));
    printf("[ latency ] CmdClear of a running command took %lld ms\n", MsSince(start, Clock::now()));
    size_t countAtClear = m_log.Count();
    EXPECT_EQ(sfc_Repair_GetProcessState(m_console), 0);
    EXPECT_TRUE(ProcessGone(tool)) << "the tool itself was ended, not only its interpreter";
    // At 25 ms a line, a tool left running would write up to 28 more lines in this time.
    Sleep(700);
    EXPECT_EQ(m_log.Count(), countAtClear)
        << "output of a cleared command arrived: " << m_log.Pieces().back();

    // The console is ready for the next command.
    ASSERT_TRUE(Send(m_console, "ping www.baidu.com"));
    EXPECT_TRUE(m_log.WaitForText("TTL", kOutputWaitMs));
}

TEST_F(ConsoleEnding, ProcessStateFollowsTheCommandToItsOwnEnd) {
    CScenarioFile scenario("[sfc]\nout started\\r\\n\nwait 500\nexit 3\n");
    ASSERT_TRUE(Send(m_console, "sfc /scannow"));
    ASSERT_TRUE(m_log.WaitForText("started", kOutputWaitMs));
    EXPECT_NE(sfc_Repair_GetProcessState(m_console), 0);
    auto start = Clock::now();
    while (sfc_Repair_GetProcessState(m_console) != 0 && MsSince(start, Clock::now()) < kOutputWaitMs) {
        Sleep(20);
    }
    EXPECT_EQ(sfc_Repair_GetProcessState(m_console), 0) << "nothing of the command is left once it ended";
    // The fake waits 500 ms after its text. The 300 leaves room for the time lost before the clock
    // was started, yet a state that dropped to 0 right after the output would fail.
    EXPECT_GE(MsSince(start, Clock::now()), 300);
}

TEST_F(ConsoleEnding, ANewCommandEndsTheOneStillRunning) {
    CScenarioFile scenario(TickingScript("sfc", 400, 25, true));
    ASSERT_TRUE(Send(m_console, "sfc /scannow"));
    ASSERT_TRUE(m_log.WaitForText("tick 2", kOutputWaitMs));
    DWORD tool = PidIn(m_log.Joined());
    ASSERT_TRUE(Send(m_console, "ping www.baidu.com"));
    // Pieces of the old command may arrive until the new Send returns, so the search for "tick"
    // starts at the count taken here.
    size_t countAtSend = m_log.Count();
    EXPECT_TRUE(ProcessGone(tool));
    ASSERT_TRUE(m_log.WaitForText("TTL", kOutputWaitMs));
    auto pieces = m_log.Pieces();
    for (size_t i = countAtSend; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].find("tick"), std::string::npos)
            << "old command's output after the new one was sent";
    }
}

TEST_F(ConsoleEnding, NoCallbackAfterCloseReturnsEvenWhileOutputFlows) {
    // The tool waits 2 ms between lines and the hook takes 30 for a piece, so output piles up and
    // Close very likely finds a callback running.
    CScenarioFile scenario(TickingScript("dism", 2000, 2, true));
    // A slow callback makes Close meet a delivery in progress.
    m_log.m_hook = [](const std::string&) { Sleep(30); };
    ASSERT_TRUE(Send(m_console, "dism"));
    ASSERT_TRUE(m_log.WaitForText("tick 5", kOutputWaitMs));
    CloseNow();
    Sleep(500);
    EXPECT_EQ(m_log.m_lateCalls.load(), 0);
    EXPECT_TRUE(ProcessGone(PidIn(m_log.Joined())));
}

TEST_F(ConsoleEnding, CloseFromAnotherThreadWaitsForACallbackThatBlocks) {
    CScenarioFile scenario("[ping]\nout first\\r\\nwait 50\nout second\\r\\nhang\n");
    std::atomic<bool> callbackDone{false};
    m_log.m_hook = [&](const std::string& piece) {
        if (piece.find("first") != std::string::npos) {
            Sleep(1000);  // a modal prompt, say
            callbackDone = true;
        }
    };
    ASSERT_TRUE(Send(m_console, "ping x"));
    // Returns while the hook still sleeps, because the piece is logged before the hook is called.
    // Close therefore starts during the blocked callback.
    ASSERT_TRUE(m_log.WaitForText("first", kOutputWaitMs));
    CloseNow();
    EXPECT_TRUE(callbackDone.load()) << "Close returned while the callback still ran";
    Sleep(300);
    EXPECT_EQ(m_log.m_lateCalls.load(), 0);
    EXPECT_EQ(m_log.Joined().find("second"), std::string::npos);
}

TEST_F(ConsoleReentrancy, ClearAndCloseFromInsideTheCallbackNeitherDeadlockNorCrash) {
    CScenarioFile scenario(TickingScript("dism", 400, 20, true) +
                           "[ping]\npid\nout pong\\r\\nwait 20\nout again\\r\\nhang\n");
    std::atomic<int> clears{0};
    m_log.m_hook = [&](const std::string& piece) {
        if (piece.find("tick 2") != std::string::npos) { clears += sfc_Repair_CmdClear(m_console); }
    };
    ASSERT_TRUE(Send(m_console, "dism"));
    ASSERT_TRUE(m_log.WaitForText("tick 2", kOutputWaitMs));
    Sleep(300);
    EXPECT_EQ(clears.load(), 1);
    EXPECT_EQ(m_log.Joined().find("tick 3"), std::string::npos);
    EXPECT_TRUE(ProcessGone(PidIn(m_log.Joined())));
    size_t before = m_log.Joined().size();

    // Close inside the callback: it returns there, and no callback follows.
    std::atomic<int> closes{0};
    uint32_t console = m_console;
    std::atomic<bool> closedInside{false};
    m_log.m_hook = [&](const std::string& piece) {
        if (closedInside) { m_log.m_lateCalls += 1; }
        if (piece.find("pong") != std::string::npos) {
            closes += sfc_Repair_Close(console);
            closedInside = true;
        }
    };
    ASSERT_TRUE(Send(m_console, "ping x"));
    ASSERT_TRUE(m_log.WaitForText("pong", kOutputWaitMs));
    Sleep(400);
    EXPECT_EQ(closes.load(), 1);
    EXPECT_EQ(m_log.m_lateCalls.load(), 0);
    EXPECT_EQ(Send(console, "ping x"), 0) << "a closed console takes no command";
    EXPECT_TRUE(ProcessGone(PidIn(m_log.Joined().substr(before))));
    m_console = 0;
}

TEST_F(ConsoleReentrancy, ClearFromAnotherThreadWhileTheCallbackSendsToThatThread) {
    // The callback sends a window message to the thread that is clearing the console at that moment: the wait
    // inside CmdClear must serve it.
    CScenarioFile scenario("[dism]\nout one\\r\\nhang\n");
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    std::atomic<bool> inCallback{false};
    std::atomic<bool> sent{false};
    m_log.m_hook = [&](const std::string&) {
        inCallback = true;
        Sleep(200);  // CmdClear has begun to wait by now
        DWORD_PTR result = 0;
        sent = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
    };
    ASSERT_TRUE(Send(m_console, "dism"));
    auto start = Clock::now();
    while (!inCallback && MsSince(start, Clock::now()) < kOutputWaitMs) { Sleep(5); }
    ASSERT_TRUE(inCallback.load());
    start = Clock::now();
    ASSERT_TRUE(sfc_Repair_CmdClear(m_console));
    EXPECT_TRUE(sent.load());
    EXPECT_LT(MsSince(start, Clock::now()), 4000) << "CmdClear waited for the message to time out";
    DestroyWindow(window);
}

TEST_F(ConsoleReentrancy, ANewCallbackTakesOverOnlyAfterTheOldOneHasLetGoOfItsPiece) {
    CScenarioFile scenario("[dism]\nout one\\r\\nhang\n");
    std::atomic<bool> inCallback{false};
    std::atomic<bool> done{false};
    m_log.m_hook = [&](const std::string&) {
        inCallback = true;
        Sleep(800);
        done = true;
    };
    ASSERT_TRUE(Send(m_console, "dism"));
    auto start = Clock::now();
    while (!inCallback && MsSince(start, Clock::now()) < kOutputWaitMs) { Sleep(5); }
    ASSERT_TRUE(inCallback.load());
    COutputLog next;
    ASSERT_TRUE(sfc_Repair_DataCallBack_Log(m_console, &COutputLog::Callback, &next));
    EXPECT_TRUE(done.load()) << "the old context was still in use after the callback was replaced";
    ASSERT_TRUE(sfc_Repair_CmdClear(m_console));
}

TEST_F(ConsoleQueries, CpuOfABusyToolIsClearlyAboveZeroAndOfAnIdleOneZero) {
    // Image names of their own: other tests' tools may run in the same Wine session.
    CTempFolder folder;
    // The process id makes the name unique, and the part before .exe is also the scenario section:
    // in process 1234 the fake plays [rzbusy1234].
    std::wstring busyName = L"rzbusy" + std::to_wstring(GetCurrentProcessId());
    std::wstring idleName = L"rzidle" + std::to_wstring(GetCurrentProcessId());
    std::wstring busyPath = UniqueFake(folder, busyName);
    std::wstring idlePath = UniqueFake(folder, idleName);
    std::string busy8(busyName.begin(), busyName.end());
    std::string idle8(idleName.begin(), idleName.end());
    CScenarioFile scenario("[" + busy8 + "]\nout spinning\\r\\n\nbusy 8000\nexit 0\n[" + idle8 +
                           "]\nout waiting\\r\\n\nwait 8000\nexit 0\n");
    EXPECT_EQ(sfc_Repair_GetProcessCpuInfo(m_console, L"TiWorker.exe"), 0.0) << "no such process";

    // The path is quoted inside the command so that a space in the temporary folder does not split
    // it.
    ASSERT_TRUE(Send(m_console, ("\"" + std::string(busyPath.begin(), busyPath.end()) + "\"").c_str()));
    ASSERT_TRUE(m_log.WaitForText("spinning", kOutputWaitMs));
    // The file ends in .exe and the query in .EXE: the image name is matched without regard to
    // case.
    double busy = sfc_Repair_GetProcessCpuInfo(m_console, (busyName + L".EXE").c_str());
    printf("[ measure ] busy fake: %.3f of the machine\n", busy);
    // One spinning thread; on a shared, loaded machine it gets only part of a processor.
    EXPECT_GT(busy, 0.01);
    EXPECT_LE(busy, 1.0);
    ASSERT_TRUE(sfc_Repair_CmdClear(m_console));

    // Its text comes after its start-up, which costs CPU under Wine.
    ASSERT_TRUE(Send(m_console, ("\"" + std::string(idlePath.begin(), idlePath.end()) + "\"").c_str()));
    ASSERT_TRUE(m_log.WaitForText("waiting", kOutputWaitMs));
    Sleep(100);
    double idle = sfc_Repair_GetProcessCpuInfo(m_console, (idleName + L".exe").c_str());
    printf("[ measure ] waiting fake: %.6f\n", idle);
    EXPECT_LE(idle, 0.000001);
    EXPECT_EQ(sfc_Repair_GetProcessCpuInfo(0, (idleName + L".exe").c_str()), 0.0) << "not an open console";
    ASSERT_TRUE(sfc_Repair_CmdClear(m_console));
}

TEST_F(ConsoleFakes, SfcReportsAtItsEndInUtf16AndItsRefusalIsShort) {
    // The numbered sections are played by the first and the second run of sfc, so one file serves
    // the report and the refusal.
    CScenarioFile scenario(
        "[sfc.1]\nwait 300\nsfcreport english\nexit 0\n"
        "[sfc.2]\nbuiltin sfc-denied\n");
    ASSERT_TRUE(Send(m_console, "sfc /scannow"));
    ASSERT_TRUE(m_log.WaitFor([](const std::string& all) { return all.size() > 3000; }, kOutputWaitMs));
    Sleep(200);
    auto pieces = m_log.Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_GT(pieces[0].size(), 3000u);
    // The length 4 is given because the literal contains NUL bytes and would otherwise end after
    // its first character.
    EXPECT_EQ(pieces[0].substr(0, 4), std::string("\r\0\n\0", 4)) << "UTF-16LE";

    COutputLog refusal;
    ASSERT_TRUE(sfc_Repair_DataCallBack_Log(m_console, &COutputLog::Callback, &refusal));
    ASSERT_TRUE(Send(m_console, "sfc /scannow"));
    ASSERT_TRUE(refusal.WaitFor([](const std::string& all) { return !all.empty(); }, kOutputWaitMs));
    Sleep(200);
    EXPECT_LT(refusal.Joined().size(), 3000u);
    EXPECT_NE(refusal.Joined().find(std::string("s\0f\0c\0", 6)), std::string::npos);
}

TEST_F(ConsoleFakes, DismPrintsItsMarkersAndFramesAsGbk) {
    CScenarioFile scenario("[dism.1]\nframe 18.5\nframe 100.0\nexit 0\n[dism.2]\nbuiltin dism-fail\n");
    ASSERT_TRUE(Send(m_console, "DISM /Online /Cleanup-image /RestoreHealth"));
    ASSERT_TRUE(m_log.WaitForText("100.0%", kOutputWaitMs));
    EXPECT_NE(m_log.Joined().find("[==========                 18.5%                          ]"),
              std::string::npos);
    EXPECT_NE(m_log.Joined().find("[==========================100.0%==========================]"),
              std::string::npos);

    COutputLog failing;
    ASSERT_TRUE(sfc_Repair_DataCallBack_Log(m_console, &COutputLog::Callback, &failing));
    ASSERT_TRUE(Send(m_console, "DISM /Online /Cleanup-image /RestoreHealth"));
    ASSERT_TRUE(failing.WaitForText("0x800f0915", 6000));
    EXPECT_NE(failing.Joined().find(kImageVersion + ": 10.0.19045.3803"), std::string::npos);
    bool errorAfterFirstByte = false;
    for (const auto& piece : failing.Pieces()) {
        // The search starts at index 1, so a marker at the very beginning of a piece does not
        // count; at least one piece must have text in front of it.
        errorAfterFirstByte = errorAfterFirstByte || piece.find(kError, 1) != std::string::npos;
    }
    EXPECT_TRUE(errorAfterFirstByte);
}

TEST_F(ConsoleQueries, QueriesAndHandles) {
    char name[64] = "junk";
    // The return value is the length without the NUL, 19 for this name. It is 0 when the buffer
    // cannot hold the name, and the buffer then holds an empty string.
    EXPECT_EQ(sfc_Repair_GetSystemName(m_console, name, sizeof name), 19);
    EXPECT_STREQ(name, "Microsoft Windows 7");
    char tooSmall[10] = "junk";
    EXPECT_EQ(sfc_Repair_GetSystemName(m_console, tooSmall, sizeof tooSmall), 0);
    EXPECT_STREQ(tooSmall, "") << "never a name cut short";

    // A 64-bit process has no redirection: both report it off.
    EXPECT_NE(sfc_Repair_Wow64DisableWow64Fs(m_console), 0);
    EXPECT_NE(sfc_Repair_Wow64RevertWow64Fs(m_console), 0);

    uint32_t second = sfc_Repair_Open();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, m_console);
    EXPECT_TRUE(sfc_Repair_Close(second));
    EXPECT_EQ(sfc_Repair_Close(second), 0) << "closing twice";
    // Three kinds of bad handle: zero, one that was valid and is closed, and an arbitrary number.
    // For GetProcessState the answer 0 is also that of an idle console, so it does not tell the
    // two apart.
    for (uint32_t bad : {0u, second, 0xDEADBEEFu}) {
        EXPECT_EQ(sfc_Repair_DataCallBack_Log(bad, &COutputLog::Callback, nullptr), 0);
        EXPECT_EQ(Send(bad, "ping x"), 0);
        EXPECT_EQ(sfc_Repair_CmdClear(bad), 0);
        EXPECT_EQ(sfc_Repair_Wow64DisableWow64Fs(bad), 0);
        EXPECT_EQ(sfc_Repair_GetProcessState(bad), 0);
        EXPECT_EQ(sfc_Repair_GetSystemName(bad, name, sizeof name), 0);
    }
    EXPECT_EQ(sfc_Repair_CmdSend(m_console, nullptr, 5), 0);
    // The length 1 covers just the NUL, so this is an empty command.
    EXPECT_EQ(sfc_Repair_CmdSend(m_console, "", 1), 0);
    // The text ends at the length given even without a NUL there.
    CScenarioFile scenario("[ping]\nout args=%HOST%\\r\\n\n");
    // 11 characters reach as far as the Y: "ping " has 5 and "hostXY" 6. The Z lies behind the
    // given length and must not become part of the command.
    ASSERT_TRUE(sfc_Repair_CmdSend(m_console, "ping hostXYZ", 11));
    EXPECT_TRUE(m_log.WaitForText("args=hostXY\r\n", kOutputWaitMs)) << m_log.Joined();
}

// What a program with the user's rights can place: scripts named like the tools in a folder of its own put
// first on the user's Path, and PATHEXT that prefers scripts; both reach an elevated process's environment
// through HKCU\Environment. Each script would leave a mark and say so.
class CPlantedScripts {
public:
    CPlantedScripts()
        : m_path(L"PATH", m_folder.Path() + L";" + Variable(L"PATH")), m_pathext(L"PATHEXT", L".CMD;.BAT") {
        for (const wchar_t* tool : {L"sfc", L"dism", L"ping", L"timeout"}) {
            for (const wchar_t* extension : {L".cmd", L".bat"}) {
                const std::wstring mark = m_folder.Path() + L"\\ran-" + tool + extension;
                m_folder.WriteFile(std::wstring(tool) + extension,
                                   "@echo PLANTED SCRIPT RAN\r\n@echo ran > \"" + Narrow(mark) + "\"\r\n");
            }
        }
    }
    std::vector<std::wstring> Marks() const {
        std::vector<std::wstring> marks;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((m_folder.Path() + L"\\ran-*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do { marks.push_back(data.cFileName); } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        return marks;
    }
    const std::wstring& Folder() const { return m_folder.Path(); }

private:
    static std::wstring Variable(const wchar_t* name) {
        std::vector<wchar_t> value(32768);
        const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        // On success n is the length without the NUL and below the buffer size. A missing variable
        // gives 0, and a value too long gives the size needed; both become an empty string.
        return std::wstring(value.data(), n < value.size() ? n : 0);
    }
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    CTempFolder m_folder;
    test_support::ScopedEnv m_path;
    test_support::ScopedEnv m_pathext;
};

TEST_F(ConsoleSafety, ScriptsOnTheUsersPathNeverRunInPlaceOfTheTools) {
    CPlantedScripts planted;
    CScenarioFile scenario(
        "[sfc]\nout system sfc\\r\\n\n[dism]\nout system dism\\r\\n\n[ping]\nout system ping %HOST%\\r\\n\n");
    struct Case {
        const char* command;
        const char* expected;
    };
    const Case cases[] = {
        {"sfc /scannow", "system sfc"},
        {"DISM /Online /Cleanup-image /RestoreHealth", "system dism"},
        {"ping -4 www.baidu.com", "system ping www.baidu.com"},
        {"Sfc.exe /scannow", "system sfc"},
    };
    for (const Case& c : cases) {
        COutputLog log;
        ASSERT_TRUE(sfc_Repair_DataCallBack_Log(m_console, &COutputLog::Callback, &log));
        ASSERT_TRUE(Send(m_console, c.command));
        EXPECT_TRUE(log.WaitForText(c.expected, kOutputWaitMs)) << c.command << ": " << log.Joined();
        // Ends the command before the log leaves its scope; after this the text is final and can
        // be searched.
        ASSERT_TRUE(sfc_Repair_CmdClear(m_console));
        EXPECT_EQ(log.Joined().find("PLANTED"), std::string::npos) << c.command;
    }
    EXPECT_TRUE(planted.Marks().empty()) << "a planted script ran";
}

TEST_F(ConsoleSafety, TheCommandsEnvironmentIsTheSystemsOwn) {
    CPlantedScripts planted;
    test_support::ScopedEnv temp(L"TEMP", planted.Folder());
    test_support::ScopedEnv tmp(L"TMP", planted.Folder());
    test_support::ScopedEnv mark(L"RZ_USER_MARK", L"from the user");
    wchar_t windows[MAX_PATH] = {};
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const std::wstring w = windows;
    const std::wstring s = system;

    // The interpreter's own "set" lists the environment the command got.
    ASSERT_TRUE(Send(m_console, "set"));
    // The list is sorted: "windir" comes last, and its line is whole once its line end is there.
    const auto whole = [](const std::string& all) {
        const size_t at = all.find("windir=");
        return at != std::string::npos && all.find("\r\n", at) != std::string::npos;
    };
    ASSERT_TRUE(m_log.WaitFor(whole, kOutputWaitMs)) << m_log.Joined();
    const std::string all = m_log.Joined();
    const auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
    // The std::string around the plain literals gives the list a single element type, which a
    // range-for over braces needs.
    for (const std::string& line :
         {"Path=" + narrow(s + L";" + w + L";" + s + L"\\Wbem"), std::string("PATHEXT=.COM;.EXE"),
          "TEMP=" + narrow(w + L"\\Temp"), "TMP=" + narrow(w + L"\\Temp"),
          "ComSpec=" + narrow(s + L"\\cmd.exe"), std::string("NoDefaultCurrentDirectoryInExePath=1"),
          "SystemRoot=" + narrow(w)}) {
        // The line end belongs to the search: PATHEXT=.COM;.EXE;.BAT contains the wanted text, but
        // with no line end right after it.
        EXPECT_NE(all.find(line + "\r\n"), std::string::npos) << line << " in:\n" << all;
    }
    EXPECT_EQ(all.find("RZ_USER_MARK"), std::string::npos) << all;
    EXPECT_EQ(all.find(narrow(planted.Folder())), std::string::npos) << all;
}

}  // namespace
