// The settings file: defaults, overrides, and malformed values that fall back to the defaults one by one.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/CSettings.h"
#include "tests/client/TestBytes.h"

namespace {

// Compares settings read from a temporary file with those built without one. Each test starts with
// no file at the shared path, writes what it needs and then constructs the settings, expecting the
// default wherever a value is absent or malformed. The table of malformed values checks that one
// bad line leaves the other two values in force. The last tests read the sample file, as it is and
// with its keys switched on, and check where the program looks for its own file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + L"rz_client_settings_test.ini";
        // Removes what an interrupted run may have left; the test of the defaults needs the file
        // to be missing.
        DeleteFileW(path.c_str());
    }
    void TearDown() override { DeleteFileW(path.c_str()); }
    void Write(const std::string& content) {
        std::ofstream(std::filesystem::path(path), std::ios::binary) << content;
    }
    // Copies the block into the byte type that the comparisons and ToHex use. Both iterators must
    // belong to one block, so CounterBlock has to return a reference, not a copy.
    static Bytes Block(const CSettings& settings) {
        return Bytes(settings.CounterBlock().begin(), settings.CounterBlock().end());
    }

    std::wstring path;
    const CSettings defaults;
};

TEST_F(SettingsTest, DefaultsAreWellFormed) {
    EXPECT_FALSE(defaults.PingHost().empty());
    EXPECT_EQ(defaults.DeviceKey().size(), 18u);
    const CSettings missing(path);
    EXPECT_EQ(missing.PingHost(), defaults.PingHost());
    EXPECT_EQ(missing.DeviceKey(), defaults.DeviceKey());
    EXPECT_EQ(Block(missing), Block(defaults));
}

TEST_F(SettingsTest, FileOverridesEveryValue) {
    // The counter mixes upper and lower case on purpose: hex digits are accepted in both, and
    // ToHex prints them in lower case.
    Write(
        "; site settings\r\n[Settings]\r\nPingHost=ping.example.cn\r\nDeviceKey= Site key 0123 !?~x \r\n"
        "CounterBlock=00112233445566778899aabbccddEEFF\r\n");
    const CSettings settings(path);
    EXPECT_EQ(settings.PingHost(), "ping.example.cn");
    // The inner blanks are part of the key and count towards its 18 characters.
    EXPECT_EQ(settings.DeviceKey(), "Site key 0123 !?~x") << "surrounding blanks of an INI value are dropped";
    EXPECT_EQ(ToHex(Block(settings)), "00112233445566778899aabbccddeeff");
}

TEST_F(SettingsTest, MalformedValuesFallBackOneByOne) {
    struct Case {
        const char* name;
        const char* line;
        bool hostKept, keyKept, counterKept;
    };
    const Case cases[] = {
        {"key too short", "DeviceKey=seventeen-chars-x", true, false, true},
        {"key too long", "DeviceKey=nineteen-characters", true, false, true},
        // Two Chinese characters in the code page of the file, then 16 ASCII characters.
        {"key not ASCII",
         "DeviceKey=\xC3\xDC\xD4\xBF"
         "0123456789abcdef",
         true, false, true},
        {"counter short", "CounterBlock=00112233445566778899aabbccddeef", true, true, false},
        {"counter not hex", "CounterBlock=00112233445566778899aabbccddeegg", true, true, false},
        {"counter with blanks", "CounterBlock=00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff", true, true,
         false},
        {"host with a command", "PingHost=www.baidu.com & del /q C:\\*", false, true, true},
        {"host as an option", "PingHost=-t", false, true, true},
        {"host empty", "PingHost=", false, true, true},
        // The check pings over IPv4 only.
        {"host IPv6 address", "PingHost=2001:db8::1", false, true, true},
        {"host IPv4-mapped IPv6 address", "PingHost=::ffff:1.2.3.4", false, true, true},
        {"host too long", nullptr, false, true, true},
    };
    const std::string goodHost = "PingHost=good.example\r\n";
    const std::string goodKey = "DeviceKey=Good-Key-012345678\r\n";
    const std::string goodCounter = "CounterBlock=ffeeddccbbaa99887766554433221100\r\n";
    for (const auto& c : cases) {
        const std::string bad = c.line ? c.line : "PingHost=" + std::string(250, 'a') + ".com";
        std::string content = "[Settings]\r\n";
        if (c.hostKept) { content += goodHost; }
        if (c.keyKept) { content += goodKey; }
        if (c.counterKept) { content += goodCounter; }
        content += bad + "\r\n";
        Write(content);
        const CSettings settings(path);
        EXPECT_EQ(settings.PingHost(), c.hostKept ? "good.example" : defaults.PingHost()) << c.name;
        EXPECT_EQ(settings.DeviceKey(), c.keyKept ? "Good-Key-012345678" : defaults.DeviceKey()) << c.name;
        EXPECT_EQ(ToHex(Block(settings)),
                  c.counterKept ? "ffeeddccbbaa99887766554433221100" : ToHex(Block(defaults)))
            << c.name;
    }
}

TEST_F(SettingsTest, UnreadableFileMeansDefaults) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) { garbage += static_cast<char>((i * 131 + 7) & 0xff); }
    Write(garbage);
    const CSettings settings(path);
    EXPECT_EQ(settings.PingHost(), defaults.PingHost());
    EXPECT_EQ(settings.DeviceKey(), defaults.DeviceKey());
    EXPECT_EQ(Block(settings), Block(defaults));
}

TEST_F(SettingsTest, SampleFileDocumentsWellFormedValues) {
    // The empty wide literal joins with the macro's string literal and makes the whole path wide.
    const CSettings sample(L"" RZ_SAMPLE_SETTINGS);
    EXPECT_EQ(sample.PingHost(), defaults.PingHost()) << "every key of the sample is commented out";
    EXPECT_EQ(sample.DeviceKey(), defaults.DeviceKey());
    EXPECT_EQ(Block(sample), Block(defaults));

    // With the keys switched on, each example value is taken.
    std::ifstream in(RZ_SAMPLE_SETTINGS, std::ios::binary);
    ASSERT_TRUE(in) << RZ_SAMPLE_SETTINGS;
    std::string content, line;
    int keys = 0;
    while (std::getline(in, line)) {
        if (line.rfind(";PingHost=", 0) == 0 || line.rfind(";DeviceKey=", 0) == 0 ||
            line.rfind(";CounterBlock=", 0) == 0) {
            line.erase(0, 1);
            ++keys;
        }
        // Binary reading leaves the "\r" of a line in place, so adding "\n" restores the original
        // line end.
        content += line + "\n";
    }
    // Fails when a key is renamed or dropped in the sample; otherwise its default would be
    // compared below with a less clear message.
    ASSERT_EQ(keys, 3);
    Write(content);
    const CSettings settings(path);
    EXPECT_EQ(settings.PingHost(), "www.example.com");
    EXPECT_EQ(settings.DeviceKey(), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(ToHex(Block(settings)), "000102030405060708090a0b0c0d0e0f");
}

TEST_F(SettingsTest, ProgramFileSitsBesideTheProgram) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The expected folder comes from the running test program, not from the current directory, so
    // the test holds wherever it is started.
    const std::wstring expected = std::filesystem::path(self).parent_path().wstring() + L"\\rezazazu.ini";
    EXPECT_EQ(CSettings::ProgramIniPath(), expected);
}

}  // namespace
