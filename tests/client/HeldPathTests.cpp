// Files of a service client on a stick are looked at only as plain files on that drive, reached without
// following links, and held while they are read.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/CHeldPath.h"
#include "client/CSystemDrives.h"

namespace {

namespace fs = std::filesystem;

TEST(HeldPath, OnlyFinalPathsOnTheDriveLookedAtCount) {
    const wchar_t* const root = L"U:\\";
    // Where files looked at on the drive U: finally lead.
    for (const wchar_t* path :
         {L"\\\\?\\U:\\QS\\Quillstone\\DeviceInfo.ini", L"u:\\qs\\DeviceInfo.ini", L"U:\\"}) {
        EXPECT_TRUE(CHeldPath::IsOnDrive(path, root)) << testing::PrintToString(std::wstring(path));
    }
    for (const wchar_t* path : {
             // A link on the stick that leads to a server or to another drive.
             L"\\\\?\\UNC\\host\\share\\DeviceInfo.ini",
             L"\\\\host\\share\\DeviceInfo.ini",
             L"\\\\?\\C:\\Users\\me\\DeviceInfo.ini",
             L"\\\\?\\Volume{0b1f4a2e-0000-0000-0000-100000000000}\\DeviceInfo.ini",
             L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume9\\x.ini",
             // No path on a drive at all.
             L"U:",
             L"",
         }) {
        EXPECT_FALSE(CHeldPath::IsOnDrive(path, root)) << testing::PrintToString(std::wstring(path));
    }
    // Only a drive root is a root to look at.
    for (const wchar_t* notARoot : {L"U:", L"\\\\host\\"}) {
        EXPECT_FALSE(CHeldPath::IsOnDrive(L"U:\\x.ini", notARoot))
            << testing::PrintToString(std::wstring(notARoot));
    }
}

TEST(HeldPath, PlainFilesAreHeldAndAnythingElseIsRefused) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const fs::path root = fs::path(temp) / L"rz-held-path";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root / "QS" / "Quillstone");
    fs::create_directories(root / "Vireo" / "VireoKey" / "DeviceInfo.ini");  // a folder in the file's place
    const fs::path device = root / "QS" / "Quillstone" / "DeviceInfo.ini";
    std::ofstream(device, std::ios::binary) << "[DeviceType]\r\nType=abc\r\n";
    std::ofstream(root / "file", std::ios::binary) << "x";

    const struct {
        const char* name;
        std::wstring path;
        bool opened;
    } cases[] = {
        {"plain file", device.wstring(), true},
        {"folder in the file's place", (root / "Vireo" / "VireoKey" / "DeviceInfo.ini").wstring(), false},
        {"missing file", (root / "QS" / "Quillstone" / "QuillstoneClient.exe").wstring(), false},
        {"a file where a folder must be", (root / "file" / "DeviceInfo.ini").wstring(), false},
        {"dot-dot on the way", (root / "QS" / ".." / "QS" / "Quillstone" / "DeviceInfo.ini").wstring(),
         false},
        {"network path, never opened", L"\\\\rz-nowhere.invalid\\share\\DeviceInfo.ini", false},
        {"device path", L"\\\\?\\" + device.wstring(), false},
        {"drive root alone", L"C:\\", false},
        {"relative path", L"QS\\Quillstone\\DeviceInfo.ini", false},
    };
    for (const auto& c : cases) { EXPECT_EQ(CHeldPath::Open(c.path) != nullptr, c.opened) << c.name; }

    {
        const std::unique_ptr<CHeldPath> held = CHeldPath::Open(device.wstring());
        ASSERT_TRUE(held);
        // While held, neither the file nor a folder on its way can be moved aside for something else...
        EXPECT_FALSE(::MoveFileW(device.c_str(), (root / "QS" / "Quillstone" / "moved.ini").c_str()));
        EXPECT_FALSE(::MoveFileW((root / "QS" / "Quillstone").c_str(), (root / "QS" / "moved").c_str()));
        // ...and the system can still read it.
        CSystemDrives drives;
        std::wstring value;
        EXPECT_TRUE(drives.ReadIniValue(device.wstring(), L"DeviceType", L"Type", value));
        EXPECT_EQ(value, L"abc");
    }
    CSystemDrives drives;
    EXPECT_TRUE(drives.FileExists(device.wstring()));
    EXPECT_FALSE(drives.FileExists((root / "Vireo" / "VireoKey" / "DeviceInfo.ini").wstring()));
    std::wstring value = L"unchanged";
    EXPECT_FALSE(drives.ReadIniValue((root / "Vireo" / "VireoKey" / "DeviceInfo.ini").wstring(),
                                     L"DeviceType", L"Type", value));
    EXPECT_EQ(value, L"unchanged");
    fs::remove_all(root, ignored);
}

}  // namespace
