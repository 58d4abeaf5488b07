// windriver.exe as scripts use it: one command per run, or a session fed through stdin; output parsed.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "libs/common/CUniqueHandle.h"
#include "tests/windriver/BenchDialogIds.h"
#include "tests/windriver/BenchPaths.h"
#include "tools/windriver/ArgumentList.h"
#include "tools/windriver/ChildProcess.h"
#include "tools/windriver/OutputLine.h"
#include "tools/windriver/SystemClock.h"
#include "tools/windriver/Waiter.h"
#include "tools/windriver/WindowFinder.h"

using namespace windriver;

namespace {

using Fields = std::map<std::string, std::string>;

// What one driver run left behind. The status stays -1 when the driver could not be started or did
// not end in time; the tests expect 0 for success, 1 for a time-out, 2 for wrong usage and 3 for a
// refused click.
struct DriverResult {
    int status = -1;
    std::vector<std::string> lines;
    // Without output this is an empty map, so a test's at() throws and the test fails there.
    Fields First() const { return lines.empty() ? Fields{} : OutputLine::Parse(lines[0]); }
    std::string All() const {
        std::string all;
        for (const auto& line : lines) { all += line + "\n"; }
        return all;
    }
};

// A session script's first lines: start the bench dialog (with `options`) and wait for its window.
std::string BenchSession(const std::string& options) {
    // The path goes through Quote so that a folder with blanks stays one argument of the session
    // line. The options are appended as they are and must bring their own leading blank, as in "
    // --pos 160,100".
    return "start " + OutputLine::ToUtf8(ArgumentList::Quote(bench::BinDir() + L"\\bench_dialog.exe")) +
           options + "\nwait-window --item 1002 --timeout 30000\n";
}

// Runs windriver.exe with these arguments (and this input), collecting its output lines.
DriverResult RunDriver(const std::wstring& args, const std::string& input = "") {
    DriverResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, inRead = nullptr, inWrite = nullptr;
    if (!::CreatePipe(&outRead, &outWrite, &inherit, 0) || !::CreatePipe(&inRead, &inWrite, &inherit, 0)) {
        return result;
    }
    // All four ends were created inheritable, and the two calls below take that back for ours. A
    // driver that inherited ourIn would hold a write end of its own input and never see it end.
    CUniqueHandle ourOut(outRead), childOut(outWrite), childIn(inRead), ourIn(inWrite);
    ::SetHandleInformation(ourOut.Get(), HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(ourIn.Get(), HANDLE_FLAG_INHERIT, 0);

    ChildProcess driver;
    ChildProcess::Options options;
    options.stdInput = childIn.Get();
    options.stdOutput = childOut.Get();
    if (!driver.Start(bench::Quoted(bench::BinDir() + L"\\windriver.exe") + L" " + args, options)) {
        return result;
    }
    // The driver has its own copies by now. Ours are closed so that this process does not keep the
    // child's ends of the pipes open.
    childOut.Reset();
    childIn.Reset();
    DWORD written = 0;
    if (!input.empty()) {
        ::WriteFile(ourIn.Get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    }
    // Closing the write end is what ends the driver's input: a session reads its script up to
    // here, and a run without input finds the end at once.
    ourIn.Reset();

    // Read while the driver runs and drain the pipe once it has ended; waiting for the end of the pipe
    // instead could wait on any process that inherited its write end.
    std::string output;
    auto drain = [&] {
        DWORD available = 0;
        // ReadFile would block on an empty pipe, so it is called only after PeekNamedPipe has
        // reported bytes.
        while (::PeekNamedPipe(ourOut.Get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD read = 0;
            if (!::ReadFile(ourOut.Get(), buffer, sizeof buffer, &read, nullptr) || read == 0) { break; }
            output.append(buffer, read);
        }
    };
    SystemClock clock;
    std::optional<DWORD> code;
    Waiter(clock, 10).Until(
        [&] {
            // The exit is asked for before the pipe is drained. Once a code is seen, the driver
            // has written everything, and the drain after it picks up the last bytes; the other
            // order could miss them.
            code = driver.WaitExit(0);
            drain();
            return code.has_value();
        },
        120000);
    drain();
    result.status = code ? static_cast<int>(*code) : -1;
    // Cuts the output at line feeds and drops a carriage return before them: "a\r\nb\r\n" gives
    // "a" and "b". The final line feed adds no empty line, since start then equals the size, but
    // an empty line in the middle is kept and counts in the tests' line numbers.
    for (size_t start = 0; start < output.size();) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) { end = output.size(); }
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') { line.pop_back(); }
        result.lines.push_back(line);
        start = end + 1;
    }
    return result;
}

std::wstring Wide(const std::string& text) { return OutputLine::FromUtf8(text); }

// Gives each test its own bench dialog at 130,90. The tests search by m_pid, so a bench window of
// another process is not mistaken for it.
class DriverCliE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a program.
        ASSERT_TRUE(m_program.Start(bench::BenchDialogCommand(L"--pos 130,90")));
        m_pid = std::to_wstring(m_program.Id());
    }
    SystemClock m_clock;
    ChildProcess m_program;
    std::wstring m_pid;
};

// Takes one dialog from being found to its exit, with a new driver process for each step. Only the
// pid and the printed hwnd link the runs, and the steps build on each other, so their order
// matters.
TEST_F(DriverCliE2E, FindsMeasuresAndClicksThroughSeparateRuns) {
    auto found = RunDriver(L"wait-window --pid " + m_pid + L" --item 1002 --timeout 30000");
    ASSERT_EQ(found.status, 0) << found.All();
    ASSERT_EQ(found.lines.size(), 1u) << found.All();
    const Fields dialog = found.First();
    // The left top corner comes from --pos and the size from Place: 130 + 360 = 490 and 90 + 240 =
    // 330.
    EXPECT_EQ(dialog.at("rect"), "130,90,490,330");
    EXPECT_EQ(dialog.at("text"), "测试台");
    EXPECT_EQ(dialog.at("visible"), "1");
    EXPECT_EQ(dialog.at("pid"), OutputLine::ToUtf8(m_pid));
    ASSERT_TRUE(OutputLine::ParseRect(dialog.at("client")));
    const std::wstring hwnd = Wide(dialog.at("hwnd"));

    auto info = RunDriver(L"info --hwnd " + hwnd + L" --item 1002");
    ASSERT_EQ(info.status, 0) << info.All();
    // The button relative to the client area, as left, top, right, bottom: Place puts it at 20,60
    // with a size of 100x28, hence 120 and 88.
    EXPECT_EQ(info.First().at("rel"), "20,60,120,88");
    EXPECT_EQ(info.First().at("id"), "1002");
    EXPECT_EQ(info.First().at("class"), "Button");

    auto text = RunDriver(L"text --hwnd " + hwnd + L" --item 1001");
    EXPECT_EQ(text.First().at("text"), "系统文件修复") << text.All();

    auto list = RunDriver(L"list --pid " + m_pid);
    // One line for the window and a closing line with the count.
    ASSERT_EQ(list.lines.size(), 2u) << list.All();
    EXPECT_EQ(OutputLine::Parse(list.lines[0]).at("hwnd"), dialog.at("hwnd"));
    EXPECT_EQ(OutputLine::Parse(list.lines[1]).at("count"), "1");

    auto items = RunDriver(L"items --hwnd " + hwnd);
    EXPECT_EQ(items.status, 0);
    EXPECT_EQ(OutputLine::Parse(items.lines.back()).at("count"), "5") << items.All();

    // Must come before the click on 1002, which enables this button.
    auto refused = RunDriver(L"click --hwnd " + hwnd + L" --item 1003");
    EXPECT_EQ(refused.status, 3) << refused.All();
    EXPECT_EQ(refused.First().at("error"), "disabled");

    EXPECT_EQ(RunDriver(L"click --hwnd " + hwnd + L" --item 1002").status, 0);
    // Waits for the state instead of reading it once, because the click's effect belongs to
    // another process and may come after the click command has returned.
    auto enabled = RunDriver(L"wait --hwnd " + hwnd + L" --item 1003 --state enabled --timeout 30000");
    EXPECT_EQ(enabled.status, 0) << enabled.All();
    EXPECT_EQ(enabled.First().at("enabled"), "1");
    auto label = RunDriver(L"wait --hwnd " + hwnd + L" --item 1001 --text 已开始 --timeout 30000");
    EXPECT_EQ(label.status, 0) << label.All();

    EXPECT_EQ(RunDriver(L"click --hwnd " + hwnd + L" --item 1003").status, 0);
    // The finish button passes its code to EndDialog, and wWinMain returns it as the exit code
    // read here.
    auto exited = RunDriver(L"wait-exit --pid " + m_pid + L" --timeout 30000");
    ASSERT_EQ(exited.status, 0) << exited.All();
    EXPECT_EQ(exited.First().at("exit"), std::to_string(BENCH_FINISH_EXIT_CODE));

    auto gone = RunDriver(L"wait --hwnd " + hwnd + L" --state gone --timeout 30000");
    EXPECT_EQ(gone.status, 0) << gone.All();
}

TEST_F(DriverCliE2E, ReportsTimeOutsAndUsageErrors) {
    auto found = RunDriver(L"wait-window --pid " + m_pid + L" --item 1002 --timeout 30000");
    ASSERT_EQ(found.status, 0) << found.All();
    const std::wstring hwnd = Wide(found.First().at("hwnd"));

    // Nothing has pressed the start button, so 1003 stays disabled and the wait has to run out.
    // The short limit of 200 keeps the test quick.
    auto never = RunDriver(L"wait --hwnd " + hwnd + L" --item 1003 --state enabled --timeout 200");
    EXPECT_EQ(never.status, 1) << never.All();
    EXPECT_EQ(never.First().at("error"), "timeout");
    // No item of the dialog has the id 4242, and nobody closes the program, so this wait and the
    // next one end in a time-out as well.
    EXPECT_EQ(RunDriver(L"wait-window --pid " + m_pid + L" --item 4242 --timeout 200").status, 1);
    EXPECT_EQ(RunDriver(L"wait-exit --pid " + m_pid + L" --timeout 200").status, 1);

    // A separate run has no earlier target to fall back on, so a click without --hwnd is a usage
    // error, whereas the session scripts below leave it out.
    auto usage = RunDriver(L"click --item 1002");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.First().at("error"), "usage");
    EXPECT_EQ(RunDriver(L"start bench_dialog.exe").status, 2) << "start outside a session would orphan";
    EXPECT_EQ(RunDriver(L"").status, 2);
}

// A whole script through stdin: the target carries over from line to line, each command reports its
// status, and the program started in the session does not outlive it.
TEST(DriverSessionE2E, RunsAScriptAndEndsWhatItStarted) {
    // The refused click on 1003 stands before the click that enables it, and the commands after it
    // must still run. The comment line and the line ending in "\r\n" check that the session copes
    // with both.
    const std::string script = BenchSession(" --pos 160,100") +
                               "# a comment\n"
                               "click --item 1003\n"
                               "click --item 1002\r\n"
                               "wait --item 1003 --state enabled --timeout 30000\n"
                               "text --item 1001\n";
    auto run = RunDriver(L"session", script);
    EXPECT_EQ(run.status, 3) << "the first failing status is the session's: the refused click\n" << run.All();
    std::vector<Fields> lines;
    for (const auto& line : run.lines) { lines.push_back(OutputLine::Parse(line)); }
    ASSERT_EQ(lines.size(), 12u) << run.All();
    EXPECT_TRUE(lines[0].count("pid"));
    EXPECT_EQ(lines[1].at("status"), "0");
    EXPECT_EQ(lines[2].at("rect"), "160,100,520,340");
    EXPECT_EQ(lines[4].at("error"), "disabled");
    EXPECT_EQ(lines[5].at("status"), "3");
    EXPECT_EQ(lines[6].at("click"), "posted");
    EXPECT_EQ(lines[8].at("enabled"), "1");
    EXPECT_EQ(lines[10].at("text"), "已开始");
    EXPECT_EQ(lines[11].at("status"), "0");

    const DWORD pid = static_cast<DWORD>(std::stoul(lines[0].at("pid")));
    // The process may be gone already, and then there may be nothing to open; that counts as
    // ended. If it can be opened, it has to end within the wait.
    CUniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    if (process) { EXPECT_EQ(::WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0); }
}

// Keys reach the window that has the keyboard, as a real key press does, and go through the program's own
// handling: Space presses the focused 开始, Tab moves on to 完成 (enabled by then), Enter presses it and the
// bench ends with its finish code.
TEST(DriverSessionE2E, PressesKeysWhereTheKeyboardIs) {
    // The label is awaited before Tab because its new text shows that the start handler is
    // running. The same handler run enables 1003, so a key the dialog handles afterwards finds
    // that button ready to take the focus.
    const std::string script = BenchSession(" --pos 160,100") +
                               "key --key space\n"
                               "wait --item 1001 --text \"已开始\" --timeout 30000\n"
                               "key --key tab\n"
                               "wait --item 1003 --state enabled --timeout 30000\n"
                               "key --key enter\n"
                               "wait-exit --timeout 30000\n";
    auto run = RunDriver(L"session", script);
    EXPECT_EQ(run.status, 0) << run.All();
    std::vector<std::string> pressedIds;
    std::string exitCode;
    for (const auto& line : run.lines) {
        const Fields fields = OutputLine::Parse(line);
        // The result line of a key command names the control that got the key. Status lines and
        // the results of other commands lack the field and are passed over.
        if (fields.count("key")) { pressedIds.push_back(fields.at("id")); }
        if (fields.count("exit")) { exitCode = fields.at("exit"); }
    }
    // The Enter went to 完成, which had the keyboard after the Tab.
    ASSERT_EQ(pressedIds.size(), 3u) << run.All();
    EXPECT_EQ(pressedIds[0], "1002");
    EXPECT_EQ(pressedIds[2], "1003");
    EXPECT_EQ(exitCode, "7") << run.All();
}

// Closing the window without pressing finish must give IDCANCEL, the value BenchProc passes to
// EndDialog on WM_CLOSE. The commands name no window or process, as the session goes on with the
// one it started.
TEST(DriverSessionE2E, WaitsForTheExitOfWhatItStarted) {
    auto run = RunDriver(L"session", BenchSession("") +
                                         "close\n"
                                         "wait-exit --timeout 30000\n");
    EXPECT_EQ(run.status, 0) << run.All();
    // Keeps the index below from wrapping around; the exit code stands in the last line but one,
    // before the status line of wait-exit.
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(OutputLine::Parse(run.lines[run.lines.size() - 2]).at("exit"), std::to_string(IDCANCEL))
        << run.All();
}

}  // namespace
