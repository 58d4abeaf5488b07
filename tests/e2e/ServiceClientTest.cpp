// MORETOOLS and the service clients: the main window pair of the program (e2e_panel_host) with discovery
// looking at drive U: of the test prefix as a USB drive, which holds a client folder as the service staff
// leave it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/CDeviceTypeCipher.h"
#include "client/CSettings.h"
#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"

namespace {

using namespace e2e;

constexpr const wchar_t* kUsbRoot = L"U:\\";

constexpr const char kQuietScenario[] = R"([ping]
builtin ping
)";

struct ClientFolder {
    const wchar_t* program;  // empty: no client on the drive
    const wchar_t* deviceFile;
};

constexpr ClientFolder kNoClient{L"", L""};
constexpr ClientFolder kQuillstone{L"QS\\Quillstone\\QuillstoneClient.exe",
                                   L"QS\\Quillstone\\DeviceInfo.ini"};
constexpr ClientFolder kVireo{L"Vireo\\VireoKey\\VireoClient.exe", L"Vireo\\VireoKey\\DeviceInfo.ini"};

// Puts a client program and its device file holding `deviceType` (encrypted as the clients do) on the drive.
bool PlaceClient(const ClientFolder& client, const std::string& deviceType) {
    std::error_code ignored;
    std::filesystem::remove_all(std::wstring(kUsbRoot) + L"QS", ignored);
    std::filesystem::remove_all(std::wstring(kUsbRoot) + L"Vireo", ignored);
    if (client.program[0] == L'\0') return true;
    const std::wstring program = std::wstring(kUsbRoot) + client.program;
    std::filesystem::create_directories(std::filesystem::path(program).parent_path(), ignored);
    if (!WriteTextFile(program, "MZ")) return false;
    const CSettings settings;
    CDeviceTypeCipher cipher(settings.CounterBlock());
    const std::string text = cipher.EncryptDeviceTypeText(deviceType, settings.DeviceKey());
    return !text.empty() &&
           WriteTextFile(std::wstring(kUsbRoot) + client.deviceFile, "[DeviceType]\r\nType=" + text + "\r\n");
}

TEST(ServiceClient, MoreToolsOnlyWithoutClient) {
    if (!PathExists(kUsbRoot)) GTEST_SKIP() << "drive U: is mapped by run-e2e.sh";
    const struct Case {
        const char* what;
        ClientFolder client;
        const char* deviceType;
        bool moreTools;
    } cases[] = {
        {"no client", kNoClient, "", true},
        {"Quillstone client", kQuillstone, "1", false},
        {"Vireo client", kVireo, "2", false},
        // The decoded number counts, not the folder that held the file.
        {"Quillstone folder holding no known type", kQuillstone, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PlaceClient(c.client, c.deviceType));
        Stage stage(L"client");
        ASSERT_TRUE(stage.Prepare(kQuietScenario, {}, L"e2e_panel_host.exe"));
        ScopedEnv usb(kUsbDrivesVariable, L"U");
        ProgramUnderTest host;
        ASSERT_TRUE(host.Start(stage));
        const HWND panel = host.WaitDialog(IDC_MAIN_LOCAL, 30000);
        ASSERT_TRUE(panel);
        EXPECT_EQ(c.moreTools, ItemVisible(panel, IDC_MAIN_MORETOOLS));
        host.Kill();
    }
    PlaceClient(kNoClient, "");
}

}  // namespace
