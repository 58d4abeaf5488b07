// Discovery of a service client on USB drives: drive order, which files count, decoding of the device file,
// and the device files that the maintainer tool writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <io.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "client/Base64.h"
#include "client/CAesCipher.h"
#include "client/CServiceClientDetector.h"
#include "client/CSettings.h"
#include "client/CSystemDrives.h"
#include "client/IniFile.h"
#include "libs/common/CUniqueHandle.h"
#include "tools/windriver/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Drive letters that the test fixture maps to empty folders of the build tree.
constexpr wchar_t kMappedLetters[] = L"KLMN";

// Drives as the tests present them: the real files of mapped letters, with the USB test and the drive order
// chosen by the test. Every file test is recorded.
class FakeDrives : public IDriveSystem {
public:
    // This order is the one the detector sees, so a test changes the scan order by assigning
    // another string. C and Z are listed although the fixture maps only K to N.
    std::wstring letters = L"CKLMNZ";
    // Only membership counts here. The set sorts its letters, but the scan order comes from the
    // drive list above.
    std::set<wchar_t> usb;
    std::vector<std::wstring> usbQueries;
    std::vector<std::wstring> fileTests;

    unsigned LogicalDriveStrings(unsigned size, wchar_t* buffer) override {
        std::wstring list;
        for (wchar_t letter : letters) { list += std::wstring{letter, L':', L'\\', L'\0'}; }
        if (list.size() + 1 > size) { return 0; }
        std::copy(list.begin(), list.end(), buffer);
        buffer[list.size()] = L'\0';
        return static_cast<unsigned>(list.size());
    }
    bool IsUsbVolume(const std::wstring& root) override {
        usbQueries.push_back(root);
        return usb.count(root[0]) != 0;
    }
    bool FileExists(const std::wstring& path) override {
        fileTests.push_back(path);
        return _waccess(path.c_str(), 0) == 0;
    }
};

enum class Client { Quillstone, Vireo };

std::wstring ClientFolder(wchar_t letter, Client client) {
    return std::wstring{letter} +
           (client == Client::Quillstone ? L":\\QS\\Quillstone" : L":\\Vireo\\VireoKey");
}

// Two bytes are enough, because the fake drives test only that the program exists.
void PutProgram(wchar_t letter, Client client) {
    const std::wstring folder = ClientFolder(letter, client);
    fs::create_directories(folder);
    std::ofstream(fs::path(folder) /
                  (client == Client::Quillstone ? L"QuillstoneClient.exe" : L"VireoClient.exe"))
        << "MZ";
}

// Creates the folder itself, so it can run before or after PutProgram, and replaces an earlier
// file. Binary mode keeps "\r\n" as given, and the temporary stream closes at the end of the
// statement, before a detector reads the file.
void PutDeviceFileContent(wchar_t letter, Client client, const std::string& content) {
    const std::wstring folder = ClientFolder(letter, client);
    fs::create_directories(folder);
    std::ofstream(fs::path(folder) / L"DeviceInfo.ini", std::ios::binary) << content;
}

// Encrypts with the built-in key and counter, the same ones the fixture's default settings carry,
// so Detect can decode the result. A plaintext longer than kMaxPlaintext would give an empty text
// and so a device file without a value.
std::string TextFor(const std::string& plaintext) {
    const CSettings settings;
    CDeviceTypeCipher cipher(settings.CounterBlock());
    return cipher.EncryptDeviceTypeText(plaintext, settings.DeviceKey());
}

void PutDeviceFile(wchar_t letter, Client client, const std::string& plaintext) {
    PutDeviceFileContent(letter, client, "[DeviceType]\r\nType=" + TextFor(plaintext) + "\r\n");
}

void PutClient(wchar_t letter, Client client, const std::string& plaintext) {
    PutProgram(letter, client);
    PutDeviceFile(letter, client, plaintext);
}

class DiscoveryTest : public ::testing::Test {
protected:
    // Tests with several cases call this again between cases to empty the drives. It leaves the
    // settings and the fake drives alone, so a USB set chosen before such a loop stays in force.
    void SetUp() override {
        for (const wchar_t* letter = kMappedLetters; *letter; ++letter) {
            const std::wstring root = std::wstring{*letter} + L":\\";
            ASSERT_EQ(_waccess(root.c_str(), 0), 0)
                << "drive " << char(*letter) << ": is not mapped; run through ctest (fixture client_drives)";
            std::error_code ignored;
            fs::remove_all(root + L"QS", ignored);
            fs::remove_all(root + L"Vireo", ignored);
        }
    }

    void TearDown() override {
        if (!settingsFile.empty()) { DeleteFileW(settingsFile.c_str()); }
    }

    // Builds a new detector for each call, so tests can change files, letters or the USB set in
    // between. The recorded queries in the fake drives keep adding up across calls.
    int Detect() {
        CServiceClientDetector detector(settings, drives);
        return detector.DetectServiceClient();
    }

    // Settings of a file of the test's own, for tests that need a key and counter other than the built-in.
    CSettings SettingsFromFile(const std::string& content) {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        // The name is stored before the file is written, so TearDown removes the file even when
        // the test stops early. A second call in the same test overwrites the first file.
        settingsFile = std::wstring(folder) + L"rz_client_detector_settings.ini";
        std::ofstream(fs::path(settingsFile), std::ios::binary) << content;
        return CSettings(settingsFile);
    }

    std::wstring settingsFile;

    CSettings settings;
    FakeDrives drives;
};

TEST_F(DiscoveryTest, NoUsbDriveOpensNoFile) {
    PutClient(L'K', Client::Quillstone, "1");
    EXPECT_EQ(Detect(), 0);
    EXPECT_TRUE(drives.fileTests.empty());
    // Each listed drive is asked once, even though K holds a complete client.
    EXPECT_EQ(drives.usbQueries.size(), drives.letters.size());
}

TEST_F(DiscoveryTest, ClientOnAFixedDriveIsNeverExamined) {
    PutClient(L'K', Client::Vireo, "2");
    drives.usb = {L'L'};
    EXPECT_EQ(Detect(), 0);
    for (const auto& path : drives.fileTests) { EXPECT_EQ(path.rfind(L"L:\\", 0), 0u) << path; }
}

// The Quillstone program settles which client K has. Its missing device file then gives up the
// whole drive, so the complete Vireo client on K is not used and the result is 0 rather than 2.
TEST_F(DiscoveryTest, QuillstoneProgramWithoutDeviceFilePassesTheDriveOver) {
    PutProgram(L'K', Client::Quillstone);
    PutClient(L'K', Client::Vireo, "2");
    drives.usb = {L'K', L'L'};
    EXPECT_EQ(Detect(), 0);

    PutClient(L'L', Client::Quillstone, "1");
    EXPECT_EQ(Detect(), 1) << "a later USB drive is still examined";
}

// The reverse case: without its program, K's device file is ignored and the scan goes on to the 2
// on L.
TEST_F(DiscoveryTest, DeviceFileWithoutProgramDoesNotCount) {
    PutDeviceFile(L'K', Client::Quillstone, "1");
    PutClient(L'L', Client::Vireo, "2");
    drives.usb = {L'K', L'L'};
    EXPECT_EQ(Detect(), 2);
}

// K comes before M in the default list, so its 2 wins. With M listed first, the same files give 1.
TEST_F(DiscoveryTest, FirstDriveInTheSystemsOrderWins) {
    PutClient(L'K', Client::Vireo, "2");
    PutClient(L'M', Client::Quillstone, "1");
    drives.usb = {L'K', L'M'};
    EXPECT_EQ(Detect(), 2);
    drives.letters = L"CMKZ";
    EXPECT_EQ(Detect(), 1);
}

TEST_F(DiscoveryTest, DeviceTypeIsTheDecodedNumber) {
    struct Case {
        Client client;
        const char* plaintext;
        int type;
    };
    // The plaintext is read as atoi does: leading blanks are skipped and reading stops at the
    // first character that does not fit, so " 2x" gives 2 and "abc" gives 0. A client of type 0
    // therefore looks the same to the caller as no client.
    const Case cases[] = {
        {Client::Quillstone, "2", 2}, {Client::Vireo, "1", 1},   {Client::Quillstone, " 2x", 2},
        {Client::Vireo, "-1", -1},    {Client::Vireo, "abc", 0}, {Client::Quillstone, "", 0},
    };
    drives.usb = {L'N'};
    for (const auto& c : cases) {
        SetUp();
        PutClient(L'N', c.client, c.plaintext);
        EXPECT_EQ(Detect(), c.type) << '"' << c.plaintext << '"';
    }
}

// A device file that exists but yields no value stops the search, whereas a missing one lets it
// move on. L holds a good client of type 1, so a result of 0 shows that the scan ended at K. In
// the last content the "*" spoils the first Base64 group, so nothing is decoded.
TEST_F(DiscoveryTest, DeviceFileWithoutAValueEndsTheScan) {
    const char* contents[] = {"", "[DeviceType]\r\nType=\r\n", "[DeviceType]\r\nModel=1\r\n",
                              "[Other]\r\nType=QUJD\r\n", "[DeviceType]\r\nType=not*base64\r\n"};
    drives.usb = {L'K', L'L'};
    for (const char* content : contents) {
        SetUp();
        PutProgram(L'K', Client::Quillstone);
        PutDeviceFileContent(L'K', Client::Quillstone, content);
        PutClient(L'L', Client::Quillstone, "1");
        EXPECT_EQ(Detect(), 0) << content;
    }
}

TEST_F(DiscoveryTest, ValueIsCutTo254CharactersBeforeDecoding) {
    // 189 blanks and "2" in twelve blocks: 256 characters of text. Cut to 254, only 189 bytes are decoded and
    // the byte that held "2" decrypts from zero to a key stream byte instead; the key and counter are fixed
    // so that this byte is known not to read as a number.
    settings = SettingsFromFile(
        "[Settings]\r\nDeviceKey=Cut-Test-Key-00001\r\nCounterBlock=000102030405060708090A0B0C0D0E0F\r\n");
    // Guards the premise of the test: had the file not been taken, the built-in key would be in
    // use and the chosen key stream byte would mean nothing.
    ASSERT_EQ(settings.DeviceKey(), "Cut-Test-Key-00001");
    // 192 bytes are a multiple of 3 and of the 16-byte block, so they encode to 256 characters
    // without padding. Cutting to 254 leaves 63 whole groups, or 189 bytes, at indexes 0 to 188.
    // The "2" at index 189 is the first byte lost.
    std::vector<std::uint8_t> plain(192, 0);
    std::fill(plain.begin(), plain.begin() + 189, ' ');
    plain[189] = '2';
    CAesCipher aes;
    aes.SetKey(reinterpret_cast<const std::uint8_t*>(settings.DeviceKey().data()), 16);
    aes.SetCounter(settings.CounterBlock().data());
    std::vector<std::uint8_t> stream(192, 0);
    // Counter mode combines its input with the key stream by exclusive or, so zeros come out as
    // the key stream itself.
    aes.ProcessCtr(stream.data(), stream.data(), stream.size());
    const char cutByte = static_cast<char>(stream[189]);
    // Zero is tested first because strchr also finds the terminating null of its string. Signs and
    // white space are excluded along with digits, since atoi would read past them into the bytes
    // behind.
    ASSERT_TRUE(cutByte == 0 || !std::strchr("0123456789+- \t\r\n\v\f", cutByte))
        << "the key stream byte must not read as a number for this test";
    std::vector<std::uint8_t> cipher(192);
    // The counter was set once, before the key stream was taken. The last check, that the uncut
    // text gives 2, relies on this second run starting from that counter again.
    aes.ProcessCtr(plain.data(), cipher.data(), cipher.size());
    const std::string text = Base64Encode(cipher.data(), cipher.size());
    ASSERT_EQ(text.size(), 256u);

    drives.usb = {L'K'};
    PutProgram(L'K', Client::Quillstone);
    PutDeviceFileContent(L'K', Client::Quillstone, "[DeviceType]\r\nType=" + text + "\r\n");
    EXPECT_EQ(Detect(), 0);

    CDeviceTypeCipher full(settings.CounterBlock());
    char out[1024] = {};
    full.DecryptDeviceTypeText(text.c_str(), out, sizeof out, settings.DeviceKey().c_str());
    // Confirms that the cut causes the 0 above: with all 256 characters, atoi skips the 189 blanks
    // and reads the 2.
    EXPECT_EQ(std::atoi(out), 2) << "uncut, the same text would give 2";
}

TEST_F(DiscoveryTest, UsbRootsFollowTheDriveList) {
    CServiceClientDetector detector(settings, drives);
    std::vector<std::wstring> roots;
    EXPECT_FALSE(detector.GetUsbDriveRoots(roots));
    EXPECT_TRUE(roots.empty());

    drives.usb = {L'Z', L'L'};
    // The first call has already recorded six queries; clearing them lets the last check see only
    // the second call.
    drives.usbQueries.clear();
    EXPECT_TRUE(detector.GetUsbDriveRoots(roots));
    // Roots come in the order of the drive list.
    EXPECT_EQ(roots, (std::vector<std::wstring>{L"L:\\", L"Z:\\"}));
    EXPECT_EQ(drives.usbQueries,
              (std::vector<std::wstring>{L"C:\\", L"K:\\", L"L:\\", L"M:\\", L"N:\\", L"Z:\\"}));
}

TEST(SystemDrives, ReportsThePrefixDrivesAsNotUsb) {
    // Wine reports no USB bus; what matters here is that real queries answer without failing.
    CSystemDrives drives;
    wchar_t buffer[1024] = {};
    // The size passed is one less than the buffer, which leaves its last element zero.
    const unsigned length = drives.LogicalDriveStrings(1023, buffer);
    // The shortest useful answer is one root of three characters with its null.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(std::wstring(buffer, 3), L"C:\\");
    EXPECT_FALSE(drives.IsUsbVolume(L"C:\\"));
    EXPECT_FALSE(drives.IsUsbVolume(L"Y:\\")) << "a drive that does not exist is not USB";
    EXPECT_FALSE(drives.IsUsbVolume(L""));
    EXPECT_TRUE(drives.FileExists(L"C:\\windows\\system32\\cmd.exe"));
    EXPECT_FALSE(drives.FileExists(L"C:\\windows")) << "a folder is no client's file";
    EXPECT_FALSE(drives.FileExists(L"C:\\no such file"));
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + L"rz_client_ini_test.ini";
    }
    void TearDown() override { DeleteFileW(path.c_str()); }
    void Write(const std::string& content) { std::ofstream(fs::path(path), std::ios::binary) << content; }

    std::wstring path;
};

// An empty value, a missing key, a missing section and a missing file all look alike to the
// caller: false, with the string left as it was. Callers can therefore put a default in the string
// beforehand.
TEST_F(IniFileTest, ReadIniStringKeepsTheValueWhenNothingIsRead) {
    Write("[DeviceType]\r\nType=QUJD\r\nEmpty=\r\n");
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        bool found;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"DeviceType", L"Type", true, L"QUJD"},
        {L"DeviceType", L"Empty", false, L"before"},
        {L"DeviceType", L"Missing", false, L"before"},
        {L"Missing", L"Type", false, L"before"},
    };
    for (const auto& c : cases) {
        std::wstring value = L"before";
        EXPECT_EQ(ReadIniString(c.section, c.key, path.c_str(), value), c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    std::wstring value = L"before";
    EXPECT_FALSE(ReadIniString(L"DeviceType", L"Type", L"C:\\no such folder\\DeviceInfo.ini", value));
    EXPECT_EQ(value, L"before");
}

// The cut is silent: 300 characters still count as found, and the first 254 are kept. The
// detector's test of a cut value builds on this length.
TEST_F(IniFileTest, ReadIniStringKeeps254Characters) {
    Write("[DeviceType]\r\nType=" + std::string(300, 'A') + "\r\n");
    std::wstring value;
    EXPECT_TRUE(ReadIniString(L"DeviceType", L"Type", path.c_str(), value));
    EXPECT_EQ(value, std::wstring(254, L'A'));
}

// Runs a program of the build folder and returns its exit code and what it printed.
struct RunResult {
    // Stays at this value when the pipe or the process cannot be started or no exit code arrives,
    // so it cannot be mistaken for the 0, 1 and 2 the tests expect.
    DWORD exitCode = 0xffffffff;
    std::string output;
};

RunResult RunTool(const std::wstring& arguments) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring tool = fs::path(self).parent_path() / L"devicetool.exe";
    std::wstring commandLine = L"\"" + tool + L"\" " + arguments;

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readRaw = nullptr, writeRaw = nullptr;
    RunResult result;
    if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0)) { return result; }
    CUniqueHandle readEnd(readRaw), writeEnd(writeRaw);
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    windriver::ChildProcess::Options options;
    options.stdOutput = writeEnd.Get();
    windriver::ChildProcess process;
    if (!process.Start(commandLine, options)) { return result; }
    writeEnd.Reset();
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(readEnd.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
        result.output.append(chunk, got);
    }
    if (const auto code = process.WaitExit(10000)) { result.exitCode = *code; }
    while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r')) {
        result.output.pop_back();
    }
    return result;
}

TEST_F(DiscoveryTest, DeviceFileWrittenByTheToolIsDecoded) {
    // Settings of the tool's own: another key and counter than the built-in ones, read by both sides.
    const CSettings toolSettings = SettingsFromFile(
        "[Settings]\r\nDeviceKey=Maintainer-Key-042\r\nCounterBlock=00112233445566778899AABBCCDDEEFF\r\n");
    const std::wstring& ini = settingsFile;
    ASSERT_EQ(toolSettings.DeviceKey(), "Maintainer-Key-042");

    PutProgram(L'M', Client::Vireo);
    const RunResult write = RunTool(L"--ini \"" + ini + L"\" write M:\\Vireo\\VireoKey\\DeviceInfo.ini 2");
    ASSERT_EQ(write.exitCode, 0u) << write.output;

    drives.usb = {L'M'};
    CServiceClientDetector detector(toolSettings, drives);
    EXPECT_EQ(detector.DetectServiceClient(), 2);
    // Detect uses the fixture's built-in settings. With their key the text decrypts to bytes that
    // do not read as a number, hence 0.
    EXPECT_EQ(Detect(), 0) << "the built-in key does not decode the tool's text";

    std::wstring text;
    ASSERT_TRUE(ReadIniString(L"DeviceType", L"Type", L"M:\\Vireo\\VireoKey\\DeviceInfo.ini", text));
    const RunResult encrypt = RunTool(L"--ini \"" + ini + L"\" encrypt 2");
    EXPECT_EQ(encrypt.exitCode, 0u);
    // Counter mode with a fixed key and counter has no random part, so encrypting 2 again must
    // give the very text in the file. The text is Base64, so narrowing it character by character
    // loses nothing.
    EXPECT_EQ(encrypt.output, std::string(text.begin(), text.end()));
    const RunResult decrypt = RunTool(L"--ini \"" + ini + L"\" decrypt " + text);
    EXPECT_EQ(decrypt.exitCode, 0u);
    EXPECT_EQ(decrypt.output, "2");

    const RunResult tooLong = RunTool(L"encrypt " + std::wstring(CDeviceTypeCipher::kMaxPlaintext + 1, L'9'));
    // A plaintext one character over the limit is refused with 1; an unknown command gives 2.
    EXPECT_EQ(tooLong.exitCode, 1u);
    EXPECT_EQ(RunTool(L"frobnicate").exitCode, 2u);
}

}  // namespace
