#include "tests/e2e/E2eSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/CExecutePromptChildDlg.h"
#include "framework/GdiObjects.h"
#include "res/resource.h"
#include "tests/fakes/FakeScenarioSetting.h"
#include "tests/support/DesktopShell.h"
#include "tests/support/DibCanvas.h"
#include "tests/support/TextBytes.h"
#include "tools/windriver/Window.h"
#include "tools/windriver/WindowFinder.h"

namespace e2e {

namespace {

const wchar_t* const kReleaseLibraries[] = {L"CorvaneSfcRepair.dll", L"CorvaneFeedbackInformation.dll"};

std::wstring Environment(const wchar_t* name) {
    const DWORD length = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0) { return {}; }
    std::wstring value(length, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), length));
    return value;
}

void SetRegistryText(const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                          nullptr) != ERROR_SUCCESS) {
        return;
    }
    ::RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(handle);
}

// Web addresses, and files of the made-up type .rze, open in this program as a stand-in browser: no address
// a test hands to the shell ever reaches a real browser, and each one is recorded. Wine's shell reads the
// machine's class registrations; the prefix is the test's own.
// The record file is named in the command itself: the desktop shell, which starts the browser for the
// program, has an environment of its own.
void RegisterStandInBrowser(const std::wstring& record) {
    const std::wstring command =
        L"\"" + ExeFolder() + L"\\rezazazu_e2e.exe\" " + kRecordAddress + L" \"" + record + L"\" \"%1\"";
    for (const wchar_t* scheme : {L"http", L"https", L"rzefile"}) {
        SetRegistryText(std::wstring(L"Software\\Classes\\") + scheme + L"\\shell\\open\\command", command);
    }
    SetRegistryText(L"Software\\Classes\\.rze", L"rzefile");
}

// A Linux path given by CTest, as Wine sees it.
std::filesystem::path FromHost(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) { return {}; }
    std::string path = std::string("Z:") + value;
    std::replace(path.begin(), path.end(), '/', '\\');
    return std::filesystem::path(path);
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Feedback records that could not be delivered in an earlier test would be sent again in the background.
void ForgetSpooledRecords() {
    std::error_code ignored;
    std::filesystem::remove_all(Environment(L"LOCALAPPDATA") + L"\\Corvane\\Feedback", ignored);
}

}  // namespace

std::string Utf8(const std::wstring& text) { return test_support::Utf8(text); }

bool WriteTextFile(const std::wstring& path, const std::string& utf8) {
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file << utf8;
    return static_cast<bool>(file);
}

std::vector<std::string> ReadLines(const std::wstring& path) {
    std::vector<std::string> lines;
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') { line.pop_back(); }
        if (!line.empty()) { lines.push_back(line); }
    }
    return lines;
}

bool PathExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

uint64_t SystemTimeMs() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    return time.QuadPart / 10000;
}

// ---------------------------------------------------------------- stage

Stage::Stage(const std::wstring& name)
    : m_root(L"C:\\rz-e2e\\" + name),
      // A blank in the path: the removal must take it as one folder.
      m_release(m_root + L"\\release copy\\rezazazu"),
      m_scenario(m_root + L"\\scenario.txt"),
      m_addresses(m_root + L"\\addresses.txt") {}

Stage::~Stage() { fakes::SetScenarioPath(L""); }

bool Stage::Prepare(const std::string& scenario, const StageOptions& options, const std::wstring& program) {
    m_programName = program;
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
    std::filesystem::create_directories(m_release, error);
    if (error) { return false; }
    const std::wstring build = ExeFolder();
    if (!::CopyFileW((build + L"\\" + program).c_str(), Program().c_str(), FALSE)) { return false; }
    for (const wchar_t* library : kReleaseLibraries) {
        if (!::CopyFileW((build + L"\\" + library).c_str(), (m_release + L"\\" + library).c_str(), FALSE)) {
            return false;
        }
    }
    if (!m_collector.Start()) { return false; }

    // The manifest lies outside the release folder: the removal leaves nothing of ours behind in it.
    const std::wstring manifest = m_root + L"\\manifest.ini";
    std::ostringstream ini;
    ini << "; written by the end-to-end "
           "tests\r\n[Info]\r\nText0=\r\nText1=https://agreement.example.com/terms\r\n"
        << "Text2=\r\nText3=" << Utf8(options.moreToolsAddress) << "\r\nText4=\r\nText5=\r\n"
        << "[Service]\r\nFeedbackPage=" << Utf8(options.feedbackPage)
        << "\r\nDownloadPage=" << Utf8(options.downloadPage) << "\r\nUpdateManifest=" << Utf8(manifest)
        << "\r\n"
        << "RecordEndpoint=" << Utf8(m_collector.Url("/records")) << "\r\n";
    if (!WriteTextFile(m_release + L"\\CorvaneFeedbackInformation.ini", ini.str())) { return false; }
    if (!WriteTextFile(manifest, "[10027]\r\nVersion=" + Utf8(options.manifestVersion) + "\r\n")) {
        return false;
    }
    if (!WriteTextFile(m_scenario, scenario)) { return false; }

    RegisterStandInBrowser(m_addresses);
    ForgetSpooledRecords();
    // The fakes wait in the prefix's system folder (tools/wineprefix.sh --fakes) and read their scenario from
    // the prefix's registry: the program gives the tools it runs an environment of its own making.
    if (!fakes::SetScenarioPath(m_scenario)) { return false; }
    if (!PlantScripts()) { return false; }
    m_env.clear();
    // What a program with the user's rights may do to the tool's environment (HKCU\Environment): scripts
    // named like the tools first on the path, and scripts preferred to programs. None of them may ever run.
    m_env.push_back(std::make_unique<ScopedEnv>(L"PATH", PlantedFolder() + L";" + Environment(L"PATH")));
    m_env.push_back(std::make_unique<ScopedEnv>(L"PATHEXT", L".CMD;.BAT;.EXE"));
    m_env.push_back(std::make_unique<ScopedEnv>(kAddressRecordVariable, m_addresses));
    return true;
}

std::wstring Stage::PlantedFolder() const { return m_root + L"\\planted"; }

bool Stage::PlantScripts() const {
    std::error_code error;
    std::filesystem::create_directories(PlantedFolder(), error);
    if (error) { return false; }
    // The tools the elevated program runs. (The removal helper's wait runs with the user's own rights and
    // environment, as anything the user starts.)
    for (const wchar_t* tool : {L"sfc", L"dism", L"ping"}) {
        for (const wchar_t* extension : {L".cmd", L".bat"}) {
            const std::wstring mark = PlantedFolder() + L"\\ran-" + tool + extension;
            if (!WriteTextFile(PlantedFolder() + L"\\" + tool + extension,
                               "@echo ran > \"" + Utf8(mark) + "\"\r\n")) {
                return false;
            }
        }
    }
    return true;
}

std::vector<std::wstring> Stage::PlantedScriptsThatRan() const {
    std::vector<std::wstring> ran;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PlantedFolder(), error)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.rfind(L"ran-", 0) == 0) { ran.push_back(name); }
    }
    return ran;
}

bool Stage::ReleaseFilesPresent() const {
    if (!PathExists(Program())) { return false; }
    for (const wchar_t* library : kReleaseLibraries) {
        if (!PathExists(m_release + L"\\" + library)) { return false; }
    }
    return true;
}

bool Stage::ReleaseFilesGone() const {
    if (PathExists(Program())) { return false; }
    for (const wchar_t* library : kReleaseLibraries) {
        if (PathExists(m_release + L"\\" + library)) { return false; }
    }
    return true;
}

int Stage::ToolRuns(const wchar_t* tool) const {
    const std::vector<std::string> lines = ReadLines(m_scenario + L"." + tool + L".count");
    return lines.empty() ? 0 : std::atoi(lines.front().c_str());
}

uint64_t Stage::ToolLastStartMs(const wchar_t* tool) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The fake writes its start count into this file as it starts.
    if (!::GetFileAttributesExW((m_scenario + L"." + tool + L".count").c_str(), GetFileExInfoStandard,
                                &data)) {
        return 0;
    }
    ULARGE_INTEGER time{};
    time.LowPart = data.ftLastWriteTime.dwLowDateTime;
    time.HighPart = data.ftLastWriteTime.dwHighDateTime;
    return time.QuadPart / 10000;
}

std::vector<std::string> Stage::OpenedAddresses() const { return ReadLines(m_addresses); }

std::vector<DWORD> Stage::AddressOpeners() const {
    std::vector<DWORD> openers;
    for (const std::string& line : ReadLines(m_addresses + kOpenerRecordSuffix)) {
        openers.push_back(static_cast<DWORD>(std::strtoul(line.c_str(), nullptr, 10)));
    }
    return openers;
}

// ---------------------------------------------------------------- packaged release

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    return Sorted(names);
}

testing::AssertionResult LayOutPackagedRelease(const Stage& stage, bool keepSettings) {
    const std::filesystem::path packaged = FromHost("RZ_E2E_PACKAGED_RELEASE");
    const std::filesystem::path list = FromHost("RZ_E2E_RELEASE_LIST");
    if (packaged.empty() || list.empty()) {
        return testing::AssertionFailure() << "CTest names no packaged release";
    }
    std::vector<std::string> listed;
    std::ifstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) { listed.push_back(line); }
    }
    if (FilesIn(packaged) != Sorted(listed)) {
        return testing::AssertionFailure() << "the installed folder is not the release list";
    }
    const std::filesystem::path release(stage.ReleaseFolder());
    const std::wstring settings = (release / L"CorvaneFeedbackInformation.ini").wstring();
    std::string settingsText;
    for (const std::string& line : ReadLines(settings)) { settingsText += line + "\n"; }
    std::error_code error;
    std::filesystem::remove_all(release, error);
    std::filesystem::create_directories(release, error);
    std::filesystem::copy(
        packaged, release,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
    if (error) { return testing::AssertionFailure() << "copy: " << error.message(); }
    if (FilesIn(release) != Sorted(listed)) { return testing::AssertionFailure() << "the copy differs"; }
    if (keepSettings && !WriteTextFile(settings, settingsText)) {
        return testing::AssertionFailure() << "settings not written";
    }
    return testing::AssertionSuccess();
}

// ---------------------------------------------------------------- program

bool ProgramUnderTest::Start(const Stage& stage, const std::wstring& workDir) {
    // The program opens pages and removes its folder through the desktop shell: as on a desktop where
    // someone has logged on, the shell is there before the program starts (once per test program; the tests
    // that need nothing of the shell go on without it).
    static const bool shellReady = test_support::WaitForDesktopShell(20000);
    static_cast<void>(shellReady);
    windriver::ChildProcess::Options options;
    // Not the release folder unless asked: a process working in it would keep it in use.
    options.workDir = workDir.empty() ? stage.Root() : workDir;
    return m_process.Start(L"\"" + stage.Program() + L"\"", options);
}

HWND ProgramUnderTest::FindDialog(int itemId) const {
    return windriver::WindowFinder::DialogWithItem(Pid(), itemId, false).Handle();
}

HWND ProgramUnderTest::WaitDialog(int itemId, uint32_t timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindDialog(itemId)) != nullptr; }, timeoutMs);
    return found;
}

HWND ProgramUnderTest::AcceptAgreement(uint32_t timeoutMs) const {
    const HWND agreement = WaitDialog(IDC_AGREEMENT_CHECK, timeoutMs);
    if (!agreement) { return nullptr; }
    const auto startReady = [&] {
        return ItemEnabled(agreement, IDC_AGREEMENT_START) && ItemVisible(agreement, IDC_AGREEMENT_START);
    };
    if (!WaitUntil(startReady, timeoutMs)) { return nullptr; }
    if (!Click(agreement, IDC_AGREEMENT_START)) { return nullptr; }
    return WaitDialog(IDC_MAIN_LOCAL, timeoutMs);
}

// ---------------------------------------------------------------- windows

bool Click(HWND dialog, int itemId) {
    const windriver::Window item(::GetDlgItem(dialog, itemId));
    return item.Click() == windriver::ClickResult::Posted;
}

std::wstring ItemText(HWND dialog, int itemId) {
    return windriver::Window(::GetDlgItem(dialog, itemId)).Text();
}

bool ItemEnabled(HWND dialog, int itemId) {
    return windriver::Window(::GetDlgItem(dialog, itemId)).IsEnabled();
}

bool ItemVisible(HWND dialog, int itemId) {
    return windriver::Window(::GetDlgItem(dialog, itemId)).IsVisible();
}

RECT ItemRect(HWND dialog, int itemId) {
    return windriver::Window(::GetDlgItem(dialog, itemId)).RectRelativeTo(windriver::Window(dialog));
}

SIZE WindowSize(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE ClientSize(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// ---------------------------------------------------------------- overlay bar

std::vector<uint32_t> OverlayBar::Row() const {
    RECT client{};
    if (!::IsWindow(m_content) || !::GetClientRect(m_content, &client)) { return {}; }
    POINT origin{0, 0};
    ::ClientToScreen(m_content, &origin);
    const int width = CExecutePromptChildDlg::kBarWidth;
    const int x = origin.x + CExecutePromptChildDlg::kBarLeft;
    const int y = origin.y + client.bottom - CExecutePromptChildDlg::kBarBottomOffset +
                  CExecutePromptChildDlg::kBarHeight / 2;

    CClientDC screen(nullptr);
    test_support::DibCanvas canvas(width, 1, screen.Get());
    if (!canvas || !::BitBlt(canvas.Dc(), 0, 0, width, 1, screen.Get(), x, y, SRCCOPY)) { return {}; }
    return canvas.Pixels();
}

bool OverlayBar::TakeEmpty(uint32_t timeoutMs) {
    // The empty bar as painted: its rim at the left end, one colour along its inside (the percentage text's
    // place left out), and the same in two readings in a row, so that a window still being placed or painted
    // is never taken for it.
    const int textBegin =
        static_cast<int>(CExecutePromptChildDlg::kTextLeft) - CExecutePromptChildDlg::kBarLeft;
    const int textEnd = textBegin + static_cast<int>(CExecutePromptChildDlg::kTextWidth);
    const auto isEmptyBar = [&](const std::vector<uint32_t>& row) {
        if (row.size() < 181) { return false; }
        const uint32_t inside = row[10] & 0xFFFFFF;
        if ((row[0] & 0xFFFFFF) == inside) { return false; }
        for (int x = 10; x < 180; ++x) {
            if (x >= textBegin && x < textEnd) { continue; }
            if ((row[x] & 0xFFFFFF) != inside) { return false; }
        }
        return true;
    };
    std::vector<uint32_t> previous;
    return WaitUntil(
        [&] {
            std::vector<uint32_t> row = Row();
            const bool settled = isEmptyBar(row) && row == previous;
            previous = std::move(row);
            if (settled) { m_empty = previous; }
            return settled;
        },
        timeoutMs, 250);
}

int OverlayBar::FilledWidth() const {
    if (!::IsWindow(m_content)) { return -1; }
    const std::vector<uint32_t> row = Row();
    if (row.empty() || row.size() != m_empty.size()) { return -2; }
    // The percentage is written over the bar here (client x 117 to 147): it changes whatever the fill does.
    const int textBegin =
        static_cast<int>(CExecutePromptChildDlg::kTextLeft) - CExecutePromptChildDlg::kBarLeft;
    const int textEnd = textBegin + static_cast<int>(CExecutePromptChildDlg::kTextWidth);
    int width = 0;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
        if (x >= textBegin && x < textEnd) { continue; }
        if ((row[x] & 0xFFFFFF) != (m_empty[x] & 0xFFFFFF)) { width = x + 1; }
    }
    return width;
}

}  // namespace e2e
