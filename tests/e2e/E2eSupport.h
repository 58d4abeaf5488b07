#pragma once
// Test support for the end-to-end tests of the whole program: a fresh release folder per test with the
// feedback library's settings, the fake servicing tools and their scenario, the program as a child process,
// its windows as a user meets them, and the progress bar of the overlay as it shows on the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/E2eNames.h"
#include "tests/support/CLoopbackHttpServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestProgram.h"
#include "tests/support/Wait.h"
#include "tools/windriver/ChildProcess.h"

namespace e2e {

using test_support::CLoopbackHttpServer;
using test_support::ExeFolder;
using test_support::ScopedEnv;
using test_support::ScreenDpi;
using test_support::WaitUntil;
std::string Utf8(const std::wstring& text);
bool WriteTextFile(const std::wstring& path, const std::string& utf8);
std::vector<std::string> ReadLines(const std::wstring& path);
bool PathExists(const std::wstring& path);
// The system clock in milliseconds, as file times are kept.
uint64_t SystemTimeMs();

// What a test configures in the feedback library's settings.
struct StageOptions {
    std::wstring manifestVersion = L"1.6.22.1104";  // the newest version the update manifest names
    std::wstring moreToolsAddress = L"https://tools.example.com/more?from=rezazazu";
    std::wstring feedbackPage;  // none: the feedback question opens nothing
    std::wstring downloadPage;  // none: nothing is opened after the update message
};

// The folder of one test under C:\rz-e2e: a fresh copy of the release files (the program removes its own
// files when it closes), the feedback library's settings with the loopback collector as records endpoint, the
// update manifest, the fakes' scenario and the stand-in browser's record. While the stage lives, the fakes in
// the prefix's system folder play its scenario, and programs started from the test find scripts named like
// the tools first on their path, with PATHEXT preferring scripts: what a user's program could plant.
class Stage {
public:
    explicit Stage(const std::wstring& name);
    ~Stage();

    // The release files are this program's neighbours in the build: rezazazu.exe (or `program`) and both
    // DLLs.
    bool Prepare(const std::string& scenario, const StageOptions& options = {},
                 const std::wstring& program = L"rezazazu.exe");

    const std::wstring& Root() const { return m_root; }
    const std::wstring& ReleaseFolder() const { return m_release; }
    std::wstring Program() const { return m_release + L"\\" + m_programName; }
    // Every release file is still there / none is.
    bool ReleaseFilesPresent() const;
    bool ReleaseFilesGone() const;
    // How often the fake tool has started, for tools whose scenario has numbered sections ([tool.N]).
    int ToolRuns(const wchar_t* tool) const;
    // When it last started, in milliseconds of the system clock (SystemTimeMs); 0 before its first start.
    uint64_t ToolLastStartMs(const wchar_t* tool) const;
    // The addresses the shell handed to the stand-in browser, in order.
    std::vector<std::string> OpenedAddresses() const;
    // The process that started the stand-in browser, for each address in order.
    std::vector<DWORD> AddressOpeners() const;
    CLoopbackHttpServer& Collector() { return m_collector; }
    // The planted scripts that ran (each leaves a mark); none may.
    std::vector<std::wstring> PlantedScriptsThatRan() const;

private:
    std::wstring PlantedFolder() const;
    bool PlantScripts() const;

    std::wstring m_root;
    std::wstring m_release;
    std::wstring m_programName;
    std::wstring m_scenario;
    std::wstring m_addresses;
    CLoopbackHttpServer m_collector;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// The stage's release folder becomes an exact copy of the packaged one (the files of the zip, installed by
// CTest's packaged_release fixture, which names it in RZ_E2E_PACKAGED_RELEASE and its list of files in
// RZ_E2E_RELEASE_LIST); with `keepSettings` the feedback library's settings of the stage are put back beside
// it.
testing::AssertionResult LayOutPackagedRelease(const Stage& stage, bool keepSettings = false);

// The program under test, in a kill-on-close job, and its windows.
class ProgramUnderTest {
public:
    // Started from `workDir`, by default the stage's root.
    bool Start(const Stage& stage, const std::wstring& workDir = {});
    DWORD Pid() const { return m_process.Id(); }
    std::optional<DWORD> WaitExit(uint32_t timeoutMs) const { return m_process.WaitExit(timeoutMs); }
    bool IsRunning() const { return m_process.IsRunning(); }
    void Kill() { m_process.Kill(); }

    // The topmost visible top-level window of the program that has a dialog item with this id.
    HWND FindDialog(int itemId) const;
    HWND WaitDialog(int itemId, uint32_t timeoutMs) const;

    // Start-up's first window: accepts the agreement and waits for the main panel.
    HWND AcceptAgreement(uint32_t timeoutMs = 30000) const;

private:
    windriver::ChildProcess m_process;
};

// Clicks a control as a user would (refused when it is disabled or hidden); true when the click was posted.
bool Click(HWND dialog, int itemId);
std::wstring ItemText(HWND dialog, int itemId);
bool ItemEnabled(HWND dialog, int itemId);
bool ItemVisible(HWND dialog, int itemId);
// The item's rectangle relative to the top-left corner of the dialog's client area.
RECT ItemRect(HWND dialog, int itemId);
SIZE WindowSize(HWND window);
SIZE ClientSize(HWND window);

// The progress bar of the execute prompt overlay as the screen shows it: how much of it is filled, measured
// against the empty bar in the middle row of the bar (the percentage text's place is left out).
class OverlayBar {
public:
    explicit OverlayBar(HWND content) : m_content(content) {}
    // Waits until the screen shows the empty bar, settled, and keeps it.
    bool TakeEmpty(uint32_t timeoutMs);
    // Pixels from the bar's left end to the last one that differs from the empty bar; -1 when the overlay is
    // gone, -2 when the screen cannot be read.
    int FilledWidth() const;

private:
    std::vector<uint32_t> Row() const;

    HWND m_content;
    std::vector<uint32_t> m_empty;
};

}  // namespace e2e
