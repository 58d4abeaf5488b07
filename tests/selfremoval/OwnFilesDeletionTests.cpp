// The program deletes its own files itself before it ends, through handles on the names themselves: plain
// files go, what is in use is left for the helper, and a folder or link under one of its names is left alone
// with everything in it and behind it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "libs/common/CUniqueHandle.h"
#include "selfremoval/OwnFolderRemoval.h"

namespace {

namespace fs = std::filesystem;
using OwnFolderRemoval::FileOutcome;

fs::path FreshFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const fs::path folder = fs::path(temp) / L"rz-own-files" / name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OwnFilesDeletion, PlainFilesGoWhatIsInUseStaysAndNothingElseIsTouched) {
    const fs::path folder = FreshFolder(L"release & co");
    const fs::path outside = FreshFolder(L"outside");
    Write(folder / "rezazazu.sample.ini", "sample");
    Write(folder / "CorvaneSfcRepair.dll", "in use");
    // A folder under a settings file's name, holding a file of the user's.
    fs::create_directories(folder / "rezazazu.ini");
    Write(folder / "rezazazu.ini" / "notes.txt", "the user's");
    // A second name of a file elsewhere: only the name in our folder goes.
    Write(outside / "precious.txt", "precious");
    ASSERT_TRUE(::CreateHardLinkW((folder / "CorvaneFeedbackInformation.ini").c_str(),
                                  (outside / "precious.txt").c_str(), nullptr));
    // Held open without delete sharing, as a mapped program image is.
    CUniqueHandle held(::CreateFileW((folder / "CorvaneSfcRepair.dll").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);

    const std::vector<std::wstring> names{L"rezazazu.sample.ini", L"CorvaneSfcRepair.dll",
                                          L"rezazazu.ini",        L"CorvaneFeedbackInformation.ini",
                                          L"missing.dll",         L"..\\outside"};
    const std::vector<FileOutcome> expected{FileOutcome::Deleted, FileOutcome::InUse,   FileOutcome::Refused,
                                            FileOutcome::Deleted, FileOutcome::Deleted, FileOutcome::Refused};
    EXPECT_EQ(OwnFolderRemoval::DeleteOwnFiles(folder.wstring(), names), expected);

    EXPECT_FALSE(fs::exists(folder / "rezazazu.sample.ini"));
    EXPECT_TRUE(fs::exists(folder / "CorvaneSfcRepair.dll"));
    EXPECT_EQ(Read(folder / "rezazazu.ini" / "notes.txt"), "the user's");
    EXPECT_FALSE(fs::exists(folder / "CorvaneFeedbackInformation.ini"));
    EXPECT_EQ(Read(outside / "precious.txt"), "precious");
    EXPECT_TRUE(fs::exists(outside));

    held.Reset();
    EXPECT_EQ(OwnFolderRemoval::DeleteOwnFiles(folder.wstring(), {L"CorvaneSfcRepair.dll"}),
              std::vector<FileOutcome>{FileOutcome::Deleted});
    // No folder: nothing is deleted anywhere.
    EXPECT_EQ(OwnFolderRemoval::DeleteOwnFiles((folder / "gone").wstring(), {L"a.ini"}),
              std::vector<FileOutcome>{FileOutcome::Refused});
    std::error_code ignored;
    fs::remove_all(folder.parent_path(), ignored);
}

}  // namespace
