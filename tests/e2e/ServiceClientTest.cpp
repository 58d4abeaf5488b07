// MORETOOLS and the service clients: the main window pair of the program (e2e_panel_host) with discovery
// looking at drive U: of the test prefix as a USB drive, which holds a client folder as the service staff
// leave it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/CAesCipher.h"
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

// The device file's value for `deviceType`, encrypted as the clients do.
std::string EncryptedType(const std::string& deviceType) {
    const CSettings settings;
    CDeviceTypeCipher cipher(settings.CounterBlock());
    return cipher.EncryptDeviceTypeText(deviceType, settings.DeviceKey());
}

// Puts a client program on the drive and its device file with `value` after "Type=", byte for byte.
bool PlaceClientWithValue(const ClientFolder& client, const std::string& value) {
    std::error_code ignored;
    std::filesystem::remove_all(std::wstring(kUsbRoot) + L"QS", ignored);
    std::filesystem::remove_all(std::wstring(kUsbRoot) + L"Vireo", ignored);
    if (client.program[0] == L'\0') { return true; }
    const std::wstring program = std::wstring(kUsbRoot) + client.program;
    std::filesystem::create_directories(std::filesystem::path(program).parent_path(), ignored);
    return WriteTextFile(program, "MZ") && WriteTextFile(std::wstring(kUsbRoot) + client.deviceFile,
                                                         "[DeviceType]\r\nType=" + value + "\r\n");
}

// Puts a client program and its device file holding `deviceType` (encrypted as the clients do) on the drive.
bool PlaceClient(const ClientFolder& client, const std::string& deviceType) {
    if (client.program[0] == L'\0') { return PlaceClientWithValue(client, ""); }
    const std::string text = EncryptedType(deviceType);
    return !text.empty() && PlaceClientWithValue(client, text);
}

TEST(ServiceClient, MoreToolsOnlyWithoutClient) {
    if (!PathExists(kUsbRoot)) {
        GTEST_SKIP() << "drive U: is mapped by the test's prefix (tests/e2e/CMakeLists.txt)";
    }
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

// A value of which nothing decodes leaves the working buffer zero: the plaintext is then the key stream of
// the initial counter block itself, and the device type whatever number that begins with.
int TypeOfBareKeyStream() {
    const CSettings settings;
    CAesCipher aes;
    aes.SetKey(reinterpret_cast<const std::uint8_t*>(settings.DeviceKey().data()),
               static_cast<int>(CDeviceTypeCipher::kKeyBytes));
    aes.SetCounter(settings.CounterBlock().data());
    std::uint8_t block[CAesCipher::kBlockSize + 1] = {};
    aes.ProcessCtr(block, block, CAesCipher::kBlockSize);
    return std::atoi(reinterpret_cast<const char*>(block));
}

std::string Filled(std::string head, size_t length, char filler) {
    head.resize(length, filler);
    return head;
}

// The device text of a record, "" when it has none.
std::string DeviceText(const std::string& record) {
    const std::string field = "\"deviceText\":\"";
    const size_t at = record.find(field);
    if (at == std::string::npos) { return {}; }
    const size_t begin = at + field.size();
    return record.substr(begin, record.find('"', begin) - begin);
}

// Device files as they may come from a damaged drive or a hand edit: raw bytes after "Type=", each case
// ending with the device type that the panel shows (MORETOOLS) and reports (the device text of the record
// that the answer to the closing question sends: type plus one).
TEST(ServiceClient, RawDeviceFileValues) {
    if (!PathExists(kUsbRoot)) {
        GTEST_SKIP() << "drive U: is mapped by the test's prefix (tests/e2e/CMakeLists.txt)";
    }
    const std::string one = EncryptedType("1");
    const std::string two = EncryptedType("2");
    ASSERT_EQ(24u, one.size());
    ASSERT_EQ(24u, two.size());
    std::string everyByte;
    for (int b = 1; b <= 0xFF; ++b) { everyByte += static_cast<char>(b); }
    const int bare = TypeOfBareKeyStream();

    const struct Case {
        const char* what;
        ClientFolder client;
        std::string value;
        int deviceType;
    } cases[] = {
        {"empty", kQuillstone, "", 0},
        // Decoding ends after the padding of the encrypted type; what follows is never looked at.
        {"254 characters", kQuillstone, Filled(one, 254, 'Q'), 1},
        {"255 characters", kVireo, Filled(two, 255, 'Q'), 2},
        // Read cut to 254 characters; uncut, the text would be longer than the plaintext buffer and give 0.
        {"2000 characters", kQuillstone, Filled(two, 2000, 'Q'), 2},
        // The line ends at the line feed: the value is bytes 1 to 9, no Base64 at all.
        {"bytes 0x01 to 0xFF", kQuillstone, everyByte, bare},
        {"zero bytes after the encrypted type", kVireo, two + std::string(2, '\0') + everyByte.substr(0x7F),
         2},
        // Three whole groups decode: nine bytes, the plaintext "2" and its zero among them.
        {"CR LF inside the encrypted type", kQuillstone, two.substr(0, 12) + "\r\n" + two.substr(12), 2},
        {"CR inside the encrypted type", kVireo, one.substr(0, 8) + "\r" + one.substr(8), 1},
        {"invalid Base64", kQuillstone, "!!!!$$$$%%%%", bare},
        {"encrypted type followed by binary junk", kVireo, one + "\x01\x7F\xFF\xFE##==", 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PlaceClientWithValue(c.client, c.value));
        // A stage of its own per case: the removal that follows a closed host must not meet the next copy.
        Stage stage(L"client-value-" + std::to_wstring(++index));
        ASSERT_TRUE(stage.Prepare(kQuietScenario, {}, L"e2e_panel_host.exe"));
        ScopedEnv usb(kUsbDrivesVariable, L"U");
        ProgramUnderTest host;
        ASSERT_TRUE(host.Start(stage));
        const HWND panel = host.WaitDialog(IDC_MAIN_LOCAL, 30000);
        ASSERT_TRUE(panel) << "the main panel shows in its usual time";
        EXPECT_EQ(c.deviceType <= 0, ItemVisible(panel, IDC_MAIN_MORETOOLS));

        ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
        const HWND question = host.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
        ASSERT_TRUE(question) << "the closing question";
        ASSERT_TRUE(Click(question, IDC_FEEDBACK_UNSOLVED));
        ASSERT_TRUE(stage.Collector().WaitForPosts(1, 15000));
        EXPECT_EQ(std::to_string(c.deviceType + 1), DeviceText(stage.Collector().Posted().front()));
        EXPECT_TRUE(WaitUntil([&] { return !host.IsRunning(); }, 15000));
        host.Kill();
    }
    PlaceClient(kNoClient, "");
}

}  // namespace
