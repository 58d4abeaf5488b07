// The driver library against a real dialog program: found, measured, read, clicked, closed.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include "libs/common/CUniqueHandle.h"
#include "tests/windriver/BenchDialogIds.h"
#include "tests/windriver/BenchPaths.h"
#include "tools/windriver/ChildProcess.h"
#include "tools/windriver/SystemClock.h"
#include "tools/windriver/Waiter.h"
#include "tools/windriver/WindowFinder.h"

using namespace windriver;

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class WindowDriverE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_program.Start(bench::BenchDialogCommand(L"--pos 100,80"))) << m_program.LastError();
        ASSERT_TRUE(WaitFor([&] {
            m_dialog = WindowFinder::DialogWithItem(m_program.Id(), IDC_BENCH_START, false);
            return static_cast<bool>(m_dialog);
        })) << "the bench dialog did not show";
    }

    bool WaitFor(const std::function<bool()>& condition, uint32_t timeoutMs = 30000) {
        return Waiter(m_clock).Until(condition, timeoutMs);
    }
    bool WaitForText(const Window& window, const std::wstring& text) {
        return WaitFor([&] { return window.Text() == text; });
    }

    SystemClock m_clock;
    ChildProcess m_program;
    Window m_dialog;
};

TEST_F(WindowDriverE2E, FindsTheDialogAndMeasuresIt) {
    // Only the dialog: the thread's hidden input-method window is never reported.
    const auto windows = WindowFinder::TopLevel(m_program.Id(), true);
    ASSERT_FALSE(windows.empty());
    for (const Window& w : windows) { EXPECT_NE(w.ClassName(), L"IME"); }
    const auto visible = WindowFinder::TopLevel(m_program.Id(), false);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].Handle(), m_dialog.Handle());
    EXPECT_EQ(m_dialog.ProcessId(), m_program.Id());
    EXPECT_EQ(m_dialog.ClassName(), L"#32770");

    // The program placed itself at 100,80 with 360x240 and its start button at client 20,60 (100x28).
    EXPECT_TRUE(SameRect(m_dialog.ScreenRect(), RECT{100, 80, 460, 320})) << Show(m_dialog.ScreenRect());
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, m_dialog.Style(), FALSE, m_dialog.ExStyle());
    const RECT client = m_dialog.ClientScreenRect();
    EXPECT_TRUE(
        SameRect(client, RECT{100 - frame.left, 80 - frame.top, 460 - frame.right, 320 - frame.bottom}))
        << Show(client) << " frame " << Show(frame);
    const Window start = m_dialog.Item(IDC_BENCH_START);
    EXPECT_TRUE(SameRect(start.RectRelativeTo(m_dialog), RECT{20, 60, 120, 88}))
        << Show(start.RectRelativeTo(m_dialog));
    EXPECT_TRUE(SameRect(start.ScreenRect(),
                         RECT{client.left + 20, client.top + 60, client.left + 120, client.top + 88}));
    EXPECT_EQ(start.TopLevel().Handle(), m_dialog.Handle());
}

TEST_F(WindowDriverE2E, ReadsTextsAndStates) {
    EXPECT_EQ(m_dialog.Text(), L"测试台");
    EXPECT_EQ(m_dialog.Item(IDC_BENCH_LABEL).Text(), L"系统文件修复");
    EXPECT_EQ(m_dialog.Item(IDC_BENCH_START).Text(), L"开始");
    EXPECT_TRUE(m_dialog.IsVisible());
    EXPECT_TRUE(m_dialog.Item(IDC_BENCH_START).IsEnabled());
    EXPECT_FALSE(m_dialog.Item(IDC_BENCH_FINISH).IsEnabled());
    EXPECT_FALSE(m_dialog.Item(4242));
}

TEST_F(WindowDriverE2E, RefusesADisabledButtonAndClicksAnEnabledOne) {
    const Window finish = m_dialog.Item(IDC_BENCH_FINISH);
    EXPECT_EQ(finish.Click(), ClickResult::Disabled);
    EXPECT_EQ(finish.Click(ClickMethod::Command), ClickResult::Disabled);
    EXPECT_FALSE(m_program.WaitExit(300)) << "a refused click reached the program";

    EXPECT_EQ(m_dialog.Item(IDC_BENCH_START).Click(), ClickResult::Posted);
    EXPECT_TRUE(WaitForText(m_dialog.Item(IDC_BENCH_LABEL), L"已开始"));
    EXPECT_TRUE(WaitFor([&] { return finish.IsEnabled(); }));

    EXPECT_EQ(finish.Click(), ClickResult::Posted);
    EXPECT_EQ(m_program.WaitExit(30000), static_cast<DWORD>(BENCH_FINISH_EXIT_CODE));
    EXPECT_FALSE(m_dialog.Exists());
    EXPECT_EQ(finish.Click(), ClickResult::NotFound);
}

// A click that opens a modal window must not block the driver; the owner is then disabled, so its
// controls refuse clicks until the modal window is closed.
TEST_F(WindowDriverE2E, ClickOpensAModalWindowAndCloseEndsIt) {
    ASSERT_EQ(m_dialog.Item(IDC_BENCH_ABOUT).Click(), ClickResult::Posted);
    Window about;
    ASSERT_TRUE(WaitFor([&] {
        about = WindowFinder::DialogWithItem(m_program.Id(), IDC_ABOUT_TEXT, false);
        return static_cast<bool>(about);
    }));
    EXPECT_EQ(about.Item(IDC_ABOUT_TEXT).Text(), L"关于测试台");
    EXPECT_EQ(WindowFinder::TopLevel(m_program.Id(), false).size(), 2u);
    EXPECT_EQ(WindowFinder::TopLevel(m_program.Id(), false).front().Handle(), about.Handle());
    ASSERT_TRUE(WaitFor([&] { return !m_dialog.IsEnabled(); }));
    EXPECT_EQ(m_dialog.Item(IDC_BENCH_START).Click(), ClickResult::Disabled);

    EXPECT_TRUE(about.PostClose());
    EXPECT_TRUE(WaitFor([&] { return !about.Exists(); }));
    EXPECT_TRUE(WaitForText(m_dialog.Item(IDC_BENCH_LABEL), L"关于已关闭"));

    EXPECT_TRUE(m_dialog.PostClose());
    EXPECT_EQ(m_program.WaitExit(30000), static_cast<DWORD>(IDCANCEL));
}

// BM_CLICK goes through the control's own handling (the check box toggles); a WM_COMMAND to the
// parent only notifies the dialog.
TEST_F(WindowDriverE2E, ClickMethodsDifferForACheckBox) {
    const Window agree = m_dialog.Item(IDC_BENCH_AGREE);
    const Window label = m_dialog.Item(IDC_BENCH_LABEL);
    EXPECT_EQ(agree.Click(), ClickResult::Posted);
    EXPECT_TRUE(WaitForText(label, L"已同意"));
    EXPECT_EQ(agree.Click(), ClickResult::Posted);
    EXPECT_TRUE(WaitForText(label, L"未同意"));

    // The notification alone: the dialog answers (the label is rewritten) but the box stays unchecked.
    ::SendMessageTimeoutW(label.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"), SMTO_ABORTIFHUNG,
                          2000, nullptr);
    ASSERT_EQ(label.Text(), L"x");
    EXPECT_EQ(agree.Click(ClickMethod::Command), ClickResult::Posted);
    EXPECT_TRUE(WaitForText(label, L"未同意"));
    DWORD_PTR check = 0;
    ::SendMessageTimeoutW(agree.Handle(), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &check);
    EXPECT_EQ(check, static_cast<DWORD_PTR>(BST_UNCHECKED));
}

std::vector<DWORD> ChildrenOf(DWORD parent) {
    std::vector<DWORD> children;
    CUniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ParentProcessID == parent) { children.push_back(entry.th32ProcessID); }
    }
    return children;
}

// A test that ends early must not leave the program's own children behind: they would keep the test
// runner's output open.
TEST(ChildProcessE2E, KillEndsTheProgramAndEverythingItStarted) {
    SystemClock clock;
    ChildProcess shell;
    ASSERT_TRUE(shell.Start(L"cmd.exe /D /C " + bench::BenchDialogCommand(L"--pos 40,40")));
    DWORD grandchild = 0;
    ASSERT_TRUE(Waiter(clock).Until(
        [&] {
            for (DWORD pid : ChildrenOf(shell.Id())) {
                if (WindowFinder::DialogWithItem(pid, IDC_BENCH_START, false)) { grandchild = pid; }
            }
            return grandchild != 0;
        },
        30000));
    CUniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, grandchild));
    ASSERT_TRUE(process);
    shell.Kill();
    EXPECT_FALSE(shell.IsStarted());
    EXPECT_EQ(::WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
}

// The program may end before a helper it started (as the tool's closing leaves its folder removal running):
// waiting for all of them waits for the helper too.
TEST(ChildProcessE2E, WaitAllEndedWaitsForWhatTheProgramStarted) {
    SystemClock clock;
    ChildProcess shell;
    ASSERT_TRUE(shell.Start(L"cmd.exe /D /C " + bench::BenchDialogCommand(L"--pos 60,60")));
    Window dialog;
    ASSERT_TRUE(Waiter(clock).Until(
        [&] {
            for (DWORD pid : ChildrenOf(shell.Id())) {
                if (Window found = WindowFinder::DialogWithItem(pid, IDC_BENCH_START, false)) {
                    dialog = found;
                }
            }
            return static_cast<bool>(dialog);
        },
        30000));
    EXPECT_FALSE(shell.WaitAllEnded(200));
    // The shell alone ends; the dialog it started stays.
    ASSERT_TRUE(::TerminateProcess(shell.Process(), 3));
    ASSERT_TRUE(shell.WaitExit(30000));
    EXPECT_FALSE(shell.WaitAllEnded(500)) << "the dialog still runs";
    ::PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(shell.WaitAllEnded(30000));
}

// A whole environment of the caller's choosing, or the caller's own.
TEST(ChildProcessE2E, StartsWithTheEnvironmentGiven) {
    const std::wstring check = L"cmd.exe /D /C if \"%RZ_CHILD_MARK%\"==\"given\" (exit 5) else (exit 6)";
    std::wstring environment;
    LPWCH strings = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        environment.append(entry, wcslen(entry) + 1);
    }
    ::FreeEnvironmentStringsW(strings);
    environment += L"RZ_CHILD_MARK=given";
    environment.push_back(L'\0');
    environment.push_back(L'\0');

    ChildProcess::Options options;
    options.environment = environment;
    ChildProcess given;
    ASSERT_TRUE(given.Start(check, options)) << given.LastError();
    EXPECT_EQ(given.WaitExit(30000), std::optional<DWORD>(5));

    ChildProcess own;
    ASSERT_TRUE(own.Start(check)) << own.LastError();
    EXPECT_EQ(own.WaitExit(30000), std::optional<DWORD>(6));
}

TEST(ChildProcessE2E, ReportsAProgramThatCannotStart) {
    ChildProcess missing;
    EXPECT_FALSE(missing.Start(L"C:\\no\\such\\program.exe"));
    EXPECT_TRUE(missing.LastError() == ERROR_PATH_NOT_FOUND || missing.LastError() == ERROR_FILE_NOT_FOUND)
        << missing.LastError();
    EXPECT_FALSE(missing.WaitExit(0));
}

}  // namespace
