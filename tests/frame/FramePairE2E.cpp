// End-to-end tests of the main window pair and of the removal of the program's own files. The real frame and
// content, from the program's own templates and pictures, run in frame_pair_host (copied into a folder of its
// own); the tests measure the windows from outside, drag them with the X server's pointer (xdotool), and look
// at the folder after the program has ended. Run at several dpi settings, one Wine prefix each.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/CRect.h"
#include "libs/common/CUniqueHandle.h"
#include "res/resource.h"
#include "tests/support/DesktopShell.h"
#include "tests/support/TestProgram.h"
#include "tests/support/Wait.h"
#include "tools/windriver/ChildProcess.h"
#ifdef RZ_HAVE_WINDRIVER
#include "tools/windriver/Screenshot.h"
#include "tools/windriver/SystemClock.h"
#endif

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------------------
// Helpers

fs::path TestProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

fs::path TempRoot() {
    wchar_t path[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, path);
    return fs::path(path) / ("frame-e2e-" + std::to_string(::GetCurrentProcessId()));
}

// Polls `done` every 50 ms until it holds or `ms` have passed.
bool WaitFor(const std::function<bool()>& done, DWORD ms = 10000) {
    return test_support::WaitUntil(done, ms, 50);
}

CRect WindowRect(HWND window) {
    CRect rect;
    ::GetWindowRect(window, &rect);
    return rect;
}

std::string Describe(const RECT& r) {
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ") "
         << (r.right - r.left) << "x" << (r.bottom - r.top);
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The environment of this process with `folder` first on PATH and extra variables added.
std::wstring EnvironmentWith(const fs::path& folder, const std::vector<std::wstring>& extra) {
    std::wstring block;
    LPWCH strings = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        std::wstring line = entry;
        if (_wcsnicmp(line.c_str(), L"PATH=", 5) == 0) {
            line = L"PATH=" + folder.wstring() + L";" + line.substr(5);
        }
        block += line;
        block.push_back(L'\0');
    }
    ::FreeEnvironmentStringsW(strings);
    for (const std::wstring& line : extra) {
        block += line;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

// One run of the host program inside a job of its own (windriver::ChildProcess), so that whatever it starts
// (the hidden command interpreter of the folder removal) can be waited for and never outlives the test.
class HostRun {
public:
    HostRun(const fs::path& exe, const std::wstring& mode, const std::wstring* environment = nullptr) {
        windriver::ChildProcess::Options options;
        // Started from its own folder, as Explorer starts a program.
        options.workDir = exe.parent_path().wstring();
        options.inheritStdHandles = false;
        options.hideConsole = false;
        if (environment) { options.environment = *environment; }
        m_child.Start(L"\"" + exe.wstring() + L"\" " + mode, options);
    }
    ~HostRun() {
        // The host alone: what it started may finish first; the job ends whatever is left.
        if (m_child.IsStarted()) { ::TerminateProcess(m_child.Process(), 99); }
        m_child.WaitAllEnded(10000);
    }

    bool Started() const { return m_child.IsStarted(); }
    DWORD Pid() const { return m_child.Id(); }

    // The host's exit code once it has ended within `ms`, else -1.
    long WaitExit(DWORD ms) {
        const auto code = m_child.WaitExit(ms);
        return code ? static_cast<long>(*code) : -1;
    }

    // Waits until every process of the job (the host and all it started) has ended.
    bool WaitAllEnded(DWORD ms) { return m_child.WaitAllEnded(ms); }

private:
    windriver::ChildProcess m_child;
};

struct VisibleSearch {
    DWORD pid;
    std::vector<HWND> found;
};

// A named CALLBACK function: on i686 a lambda does not convert to the stdcall WNDENUMPROC.
BOOL CALLBACK CollectVisibleOf(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<VisibleSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->pid && ::IsWindowVisible(window)) { search->found.push_back(window); }
    return TRUE;
}

std::vector<HWND> VisibleWindowsOf(DWORD pid) {
    VisibleSearch search{pid, {}};
    ::EnumWindows(CollectVisibleOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The frame (the layered window) and the content (the popup it owns) of the host's pair.
struct Pair {
    HWND frame = nullptr;
    HWND content = nullptr;
    CRect frameRect;
    CRect contentRect;
};

Pair CurrentPair(DWORD pid) {
    Pair pair;
    const std::vector<HWND> windows = VisibleWindowsOf(pid);
    for (HWND window : windows) {
        if (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) { pair.frame = window; }
    }
    for (HWND window : windows) {
        if (pair.frame && ::GetWindow(window, GW_OWNER) == pair.frame) { pair.content = window; }
    }
    if (pair.frame) { pair.frameRect = WindowRect(pair.frame); }
    if (pair.content) { pair.contentRect = WindowRect(pair.content); }
    return pair;
}

// Waits until the pair is shown and has stopped moving.
Pair WaitForPair(DWORD pid) {
    Pair last;
    Pair now;
    WaitFor([&] {
        last = now;
        now = CurrentPair(pid);
        return now.frame && now.content && now.frame == last.frame && now.content == last.content &&
               now.frameRect == last.frameRect && now.contentRect == last.contentRect;
    });
    return now;
}

// Runs xdotool on the X display the program shows on. Wine starts Unix programs like its own but gives no
// handle to wait on, so a shell runs it and leaves a marker file when it is done.
void Xdotool(const std::wstring& arguments) {
    static int runs = 0;
    const std::wstring marker = L"/tmp/frame-e2e-xdotool-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                std::to_wstring(++runs);
    std::wstring command = L"/bin/sh -c \"xdotool " + arguments + L"; touch " + marker + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &info));
    CUniqueHandle process(info.hProcess);
    CUniqueHandle thread(info.hThread);
    fs::path markerPath = L"Z:" + marker;
    ASSERT_TRUE(WaitFor([&] { return fs::exists(markerPath); }, 15000)) << "xdotool did not finish";
    std::error_code ignored;
    fs::remove(markerPath, ignored);
}

// Presses the left button at `from`, moves the pointer in steps to `to` and releases it there.
void Drag(POINT from, POINT to) {
    std::wostringstream args;
    args << L"mousemove --sync " << from.x << L" " << from.y << L" mousedown 1 sleep 0.3";
    for (int step = 1; step <= 4; ++step) {
        args << L" mousemove " << from.x + (to.x - from.x) * step / 4 << L" "
             << from.y + (to.y - from.y) * step / 4 << L" sleep 0.15";
    }
    args << L" mouseup 1 sleep 0.3";
    Xdotool(args.str());
}

HWND FindWindowTitled(DWORD pid, const std::wstring& title) {
    for (HWND window : VisibleWindowsOf(pid)) {
        wchar_t text[256] = {};
        ::GetWindowTextW(window, text, 256);
        if (title == text) { return window; }
    }
    return nullptr;
}

// The main pair's sizes as the screen's dpi gives them: frame, content and the content's offset in the frame.
struct MainPairSizes {
    int dpi;
    SIZE frame;
    SIZE content;
    POINT offset;
};
constexpr MainPairSizes kMainPairSizes[] = {
    {96, {410, 611}, {400, 600}, {5, 4}},  {100, {410, 611}, {400, 600}, {5, 4}},
    {101, {414, 617}, {404, 606}, {5, 4}}, {120, {492, 733}, {480, 721}, {6, 4}},
    {144, {590, 879}, {576, 864}, {7, 5}},
};

using test_support::ScreenDpi;

void ExpectSameOffsets(const Pair& pair, const MainPairSizes& sizes) {
    EXPECT_EQ(pair.frameRect.Width(), sizes.frame.cx) << Describe(pair.frameRect);
    EXPECT_EQ(pair.frameRect.Height(), sizes.frame.cy) << Describe(pair.frameRect);
    EXPECT_EQ(pair.contentRect.Width(), sizes.content.cx) << Describe(pair.contentRect);
    EXPECT_EQ(pair.contentRect.Height(), sizes.content.cy) << Describe(pair.contentRect);
    EXPECT_EQ(pair.contentRect.left - pair.frameRect.left, sizes.offset.x);
    EXPECT_EQ(pair.contentRect.top - pair.frameRect.top, sizes.offset.y);
}

// ---------------------------------------------------------------------------------------------------------
// The main window pair at this prefix's dpi

class MainPair : public testing::Test {
protected:
    void SetUp() override {
        const int dpi = ScreenDpi();
        for (const MainPairSizes& entry : kMainPairSizes) {
            if (entry.dpi == dpi) { m_sizes = &entry; }
        }
        ASSERT_NE(m_sizes, nullptr) << "no expected sizes for " << dpi << " dpi";
        m_folder = TempRoot() / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_folder);
        fs::copy_file(TestProgramFolder() / "frame_pair_host.exe", m_folder / "frame_pair_host.exe",
                      fs::copy_options::overwrite_existing);
        // The main frame's program links the repair console library.
        fs::copy_file(TestProgramFolder() / "CorvaneSfcRepair.dll", m_folder / "CorvaneSfcRepair.dll",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        m_host.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    Pair Start() {
        m_host = std::make_unique<HostRun>(m_folder / "frame_pair_host.exe", L"main");
        EXPECT_TRUE(m_host->Started());
        Pair pair = WaitForPair(m_host->Pid());
        EXPECT_TRUE(pair.frame && pair.content) << "the main pair did not appear";
        return pair;
    }

    const MainPairSizes* m_sizes = nullptr;
    fs::path m_folder;
    std::unique_ptr<HostRun> m_host;
};

TEST_F(MainPair, OpensCentredOnTheWorkAreaWithItsContentInset) {
    const Pair pair = Start();
    ASSERT_TRUE(pair.frame && pair.content);
    ExpectSameOffsets(pair, *m_sizes);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(pair.frameRect.left, (work.left + work.right) / 2 - m_sizes->frame.cx / 2);
    EXPECT_EQ(pair.frameRect.top, (work.top + work.bottom) / 2 - m_sizes->frame.cy / 2);
    EXPECT_TRUE(::GetWindowLongPtrW(pair.frame, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(::GetWindowLongPtrW(pair.content, GWL_EXSTYLE) & WS_EX_LAYERED);
    // The content lies over its frame, not under it: the frame follows it in the z-order. (Asked of the
    // z-order, not of the screen, where a window of another program may lie over both.) Asked again and again
    // while the pair settles: the window system's late expose of a frame once lifted it over its content for
    // a few milliseconds after the pair appeared.
    const auto frameBelowContent = [&] {
        for (HWND below = ::GetWindow(pair.content, GW_HWNDNEXT); below;
             below = ::GetWindow(below, GW_HWNDNEXT)) {
            if (below == pair.frame) { return true; }
        }
        return false;
    };
    int looks = 0;
    int wrong = 0;
    for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < 500; ++looks) {
        if (!frameBelowContent()) { ++wrong; }
    }
    EXPECT_EQ(wrong, 0) << "the frame lay over its content at " << wrong << " of " << looks << " looks";

    ::PostMessageW(pair.frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(m_host->WaitExit(10000), IDCANCEL);
}

TEST_F(MainPair, DraggingTheStripMovesThePairAndNothingElseDoes) {
    const Pair before = Start();
    ASSERT_TRUE(before.frame && before.content);
    const CRect c = before.contentRect;

    // Below the strip, and in the strip's cut-off right end where CLOSE and MIN sit: nothing moves.
    for (const POINT press : {POINT{c.left + 150, c.top + 200}, POINT{c.left + 150, c.top + 50},
                              POINT{c.right - 40, c.top + 25}}) {
        Drag(press, POINT{press.x + 70, press.y + 45});
        const Pair after = CurrentPair(m_host->Pid());
        EXPECT_EQ(after.contentRect, before.contentRect) << press.x << "," << press.y;
        EXPECT_EQ(after.frameRect, before.frameRect) << press.x << "," << press.y;
    }

    // In the strip: the content moves with the pointer and the frame follows with the same offsets.
    const POINT press{c.left + 150, c.top + 25};
    Drag(press, POINT{press.x + 70, press.y + 45});
    WaitFor([&] { return CurrentPair(m_host->Pid()).contentRect != before.contentRect; }, 3000);
    const Pair after = WaitForPair(m_host->Pid());
    CRect expectedContent = before.contentRect;
    ::OffsetRect(&expectedContent, 70, 45);
    CRect expectedFrame = before.frameRect;
    ::OffsetRect(&expectedFrame, 70, 45);
    EXPECT_EQ(after.contentRect, expectedContent) << Describe(after.contentRect);
    EXPECT_EQ(after.frameRect, expectedFrame) << Describe(after.frameRect);
    ExpectSameOffsets(after, *m_sizes);

    // Once more: the content leads from now on and the frame keeps following.
    const POINT again{after.contentRect.left + 20, after.contentRect.top + 5};
    Drag(again, POINT{again.x - 130, again.y - 90});
    WaitFor([&] { return CurrentPair(m_host->Pid()).contentRect != after.contentRect; }, 3000);
    const Pair last = WaitForPair(m_host->Pid());
    EXPECT_EQ(last.contentRect.left, after.contentRect.left - 130);
    EXPECT_EQ(last.contentRect.top, after.contentRect.top - 90);
    ExpectSameOffsets(last, *m_sizes);
}

TEST_F(MainPair, AboutEntryOpensTheAboutBoxModallyAndMinimisingIsTheSystems) {
    const Pair pair = Start();
    ASSERT_TRUE(pair.frame && pair.content);

    ::PostMessageW(pair.frame, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = nullptr;
    EXPECT_TRUE(WaitFor(
        [&] { return (about = FindWindowTitled(m_host->Pid(), L"About CorvaneSfcRepair")) != nullptr; }));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(::GetWindow(about, GW_OWNER), pair.frame);
    EXPECT_FALSE(::IsWindowEnabled(pair.frame));  // modal over the main window
    ::PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(about, IDOK)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(about); }));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(pair.frame) != FALSE; }));

    // Any other system command is the system's: minimising hides the owned content with its frame.
    ::PostMessageW(pair.frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(WaitFor([&] { return ::IsIconic(pair.frame) && !::IsWindowVisible(pair.content); }));
    ::PostMessageW(pair.frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsIconic(pair.frame) && ::IsWindowVisible(pair.content); }));
    ExpectSameOffsets(WaitForPair(m_host->Pid()), *m_sizes);
}

TEST_F(MainPair, ShadowPictureThatCannotLoadEndsTheDialogInsteadOfHidingIt) {
    HostRun host(m_folder / "frame_pair_host.exe", L"missing-shadow");
    ASSERT_TRUE(host.Started());
    EXPECT_EQ(host.WaitExit(10000), IDCANCEL);
}

#ifdef RZ_HAVE_WINDRIVER
// A picture of the main frame with the frame tests' panel at this prefix's dpi. Runs only when RZ_SCREENS_DIR
// names the folder to write to (the documentation shows the program's own main window: tools/screens.sh).
TEST_F(MainPair, Screenshot) {
    const char* dir = std::getenv("RZ_SCREENS_DIR");
    if (!dir || !*dir) { GTEST_SKIP() << "RZ_SCREENS_DIR is not set"; }
    const Pair pair = Start();
    ASSERT_TRUE(pair.frame && pair.content);
    ::Sleep(1000);
    CRect rect = pair.frameRect;
    ::InflateRect(&rect, 16, 16);  // room for the whole shadow over what lies behind
    const std::string file = std::string(dir) + "/frame-main-" + std::to_string(m_sizes->dpi) + "dpi.png";
    windriver::SystemClock clock;
    std::string error;
    EXPECT_TRUE(windriver::Screenshot(clock).Take(rect, std::wstring(file.begin(), file.end()), 20000, error))
        << error;
    ::PostMessageW(pair.frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(m_host->WaitExit(10000), IDCANCEL);
}
#endif

// ---------------------------------------------------------------------------------------------------------
// Removal of the program's own files after the main window closes

const std::vector<std::string> kOwnFiles{"rezazazu.exe",
                                         "CorvaneSfcRepair.dll",
                                         "CorvaneFeedbackInformation.dll",
                                         "rezazazu.ini",
                                         "CorvaneFeedbackInformation.ini",
                                         "rezazazu.sample.ini",
                                         "CorvaneFeedbackInformation.sample.ini"};

fs::path KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    fs::path result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) { result = path; }
    ::CoTaskMemFree(path);
    return result;
}

// A release folder: the host as rezazazu.exe beside the repair console library it links and the other files
// the tool ships.
void LayOutReleaseFolder(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(TestProgramFolder() / "frame_pair_host.exe", folder / "rezazazu.exe",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(TestProgramFolder() / "CorvaneSfcRepair.dll", folder / "CorvaneSfcRepair.dll",
                  fs::copy_options::overwrite_existing);
    for (size_t i = 2; i < kOwnFiles.size(); ++i) { WriteFile(folder / kOwnFiles[i], "release file\r\n"); }
}

bool AllExist(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!fs::exists(folder / name)) { return false; }
    }
    return true;
}

bool NoneExists(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (fs::exists(folder / name)) { return false; }
    }
    return true;
}

TEST(OwnFolderRemoval, OwnFilesAndEmptyFolderGoOthersStayUntouched) {
    ASSERT_TRUE(test_support::WaitForDesktopShell()) << "the prefix's desktop shell never answered";
    const fs::path root = TempRoot() / "removal";
    std::error_code ignored;
    fs::remove_all(root, ignored);  // what an earlier, interrupted run left
    const fs::path fakes = root / "fakes";
    fs::create_directories(fakes);
    fs::copy_file(TestProgramFolder() / "frame_timeout_stub.exe", fakes / "timeout.exe",
                  fs::copy_options::overwrite_existing);
    const fs::path log = root / "timeout.log";
    const std::wstring environment = EnvironmentWith(fakes, {L"FRAME_TIMEOUT_LOG=" + log.wstring()});

    const fs::path downloads = KnownFolder(FOLDERID_Downloads);
    ASSERT_FALSE(downloads.empty());
    ASSERT_FALSE(::GetFileAttributesW(downloads.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
        << "Downloads must be a folder of the test prefix, not a link out of it";
    ASSERT_EQ(::GetDriveTypeW(L"R:\\"), static_cast<UINT>(DRIVE_FIXED))
        << "drive R: must map to a test folder";

    struct Case {
        const char* name;
        fs::path folder;
        std::vector<std::string> userFiles;
        bool started;  // a removal starts: the own files go, the folder too when nothing else is in it
    };
    const std::vector<Case> cases{
        {"spaces and ampersand", root / "my tools & more" / "rezazazu 1.6", {}, true},
        {"user's files beside", root / "tools with notes", {"notes.txt", "photos\\holiday.jpg"}, true},
        {"own folder in Downloads", downloads / "rezazazu-1.6.22", {}, true},
        {"percent", root / "100% done", {}, false},
        {"caret", root / "a^b", {}, false},
        {"exclamation", root / "hello!", {}, false},
        {"Downloads itself", downloads, {"report.docx"}, false},
        {"drive root", fs::path(L"R:\\"), {"user.txt"}, false},
    };

    std::vector<std::unique_ptr<HostRun>> hosts;
    for (const Case& c : cases) {
        LayOutReleaseFolder(c.folder);
        for (const std::string& file : c.userFiles) { WriteFile(c.folder / file, "the user's\r\n"); }
        hosts.push_back(std::make_unique<HostRun>(c.folder / "rezazazu.exe", L"main", &environment));
        ASSERT_TRUE(hosts.back()->Started()) << c.name;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Pair pair = WaitForPair(hosts[i]->Pid());
        ASSERT_TRUE(pair.frame) << cases[i].name;
        ::PostMessageW(pair.frame, WM_CLOSE, 0, 0);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(hosts[i]->WaitExit(10000), IDCANCEL) << cases[i].name;
        EXPECT_TRUE(hosts[i]->WaitAllEnded(20000)) << cases[i].name;
    }

    int started = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.started) {
            EXPECT_TRUE(AllExist(c.folder, kOwnFiles));
            EXPECT_TRUE(AllExist(c.folder, c.userFiles));
            continue;
        }
        ++started;
        EXPECT_TRUE(NoneExists(c.folder, kOwnFiles));
        if (c.userFiles.empty()) {
            EXPECT_FALSE(fs::exists(c.folder));
            EXPECT_TRUE(fs::exists(c.folder.parent_path()));
        } else {
            EXPECT_TRUE(AllExist(c.folder, c.userFiles));
        }
    }

    // One wait per started removal, of 3 seconds that no key press cuts short; none for the others.
    std::ifstream lines(log);
    std::vector<std::string> waits;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') { line.pop_back(); }
        waits.push_back(line);
    }
    EXPECT_EQ(waits, std::vector<std::string>(started, "/t 3 /nobreak"));

    for (const Case& c : cases) {
        for (const std::string& name : kOwnFiles) { fs::remove(c.folder / name, ignored); }
        for (const std::string& name : c.userFiles) { fs::remove(c.folder / name, ignored); }
    }
    fs::remove_all(downloads / "rezazazu-1.6.22", ignored);
    fs::remove_all(root, ignored);
}

}  // namespace
