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

const std::vector<std::wstring> kSevenFiles{L"rezazazu.exe",
                                            L"CorvaneSfcRepair.dll",
                                            L"CorvaneFeedbackInformation.dll",
                                            L"rezazazu.ini",
                                            L"CorvaneFeedbackInformation.ini",
                                            L"rezazazu.sample.ini",
                                            L"CorvaneFeedbackInformation.sample.ini"};

TEST(OwnFilesDeletion, NothingGoesUnlessTheHelperStartedAndItIsGivenEveryFile) {
    const fs::path folder = FreshFolder(L"helper first");
    for (const std::wstring& name : kSevenFiles) { Write(folder / name, "release file"); }
    // The program's image and the library it imports are held as a running program holds them.
    CUniqueHandle program(::CreateFileW((folder / "rezazazu.exe").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(program);

    struct Case {
        const char* name;
        bool helperStarts;
    };
    for (const Case c :
         {Case{"helper cannot start (no shell, no secondary logon)", false}, Case{"helper started", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> given;
        const bool started =
            OwnFolderRemoval::RemoveFiles(folder.wstring(), kSevenFiles, [&](const std::wstring& parameters) {
                given.push_back(parameters);
                return c.helperStarts;
            });
        EXPECT_EQ(started, c.helperStarts);
        ASSERT_EQ(given.size(), 1u) << "the helper is asked first, once";
        for (const std::wstring& name : kSevenFiles) {
            EXPECT_NE(given.front().find(L"del /f /q \"" + (folder / name).wstring() + L"\""),
                      std::wstring::npos)
                << "the helper is given " << fs::path(name).string();
            // Without the helper every file stays, so the tool can be run again; with it the program deletes
            // all but what is in use, which the helper deletes after the program has ended.
            const bool kept = !c.helperStarts || name == L"rezazazu.exe";
            EXPECT_EQ(fs::exists(folder / name), kept) << fs::path(name).string();
        }
    }
    program.Reset();
    std::error_code ignored;
    fs::remove_all(folder.parent_path(), ignored);
}

TEST(OwnFilesDeletion, TheStartFolderIsHeldAndAPathThatLeadsElsewhereIsRefused) {
    const fs::path root = FreshFolder(L"moved");
    const fs::path folder = root / "unpacked" / "rezazazu";
    fs::create_directories(folder);
    ASSERT_TRUE(OwnFolderRemoval::HoldStartFolder(folder.wstring()));
    const std::wstring started = OwnFolderRemoval::StartFolderPath();
    EXPECT_TRUE(fs::equivalent(fs::path(started), folder));
    EXPECT_EQ(OwnFolderRemoval::DecideResolved(
                  folder.wstring(), OwnFolderRemoval::ResolvedFolder(folder.wstring()), started, {}, L""),
              OwnFolderRemoval::Decision::Remove);
    // The held folder itself cannot be moved away.
    EXPECT_FALSE(::MoveFileW(folder.c_str(), (root / "unpacked" / "elsewhere").c_str()));

    // The path the removal is about to use leads to another folder than the one held since the start (on
    // Windows a junction above it re-pointed meanwhile; Wine has no junctions, and after a move of a folder
    // above it still names the held folder by its old path, so another folder stands in here): refused, and
    // that folder's files stay.
    const fs::path other = root / "elsewhere" / "rezazazu";
    fs::create_directories(other);
    for (const std::wstring& name : kSevenFiles) { Write(other / name, "someone else's"); }
    const std::wstring resolved = OwnFolderRemoval::ResolvedFolder(other.wstring());
    EXPECT_TRUE(fs::equivalent(fs::path(resolved), other));
    EXPECT_EQ(OwnFolderRemoval::DecideResolved(other.wstring(), resolved, OwnFolderRemoval::StartFolderPath(),
                                               {}, L""),
              OwnFolderRemoval::Decision::NotTheStartFolder);
    EXPECT_TRUE(fs::equivalent(fs::path(OwnFolderRemoval::StartFolderPath()), folder));
    // A folder that is not there cannot be held.
    EXPECT_FALSE(OwnFolderRemoval::HoldStartFolder((root / "missing").wstring()));
    EXPECT_TRUE(OwnFolderRemoval::StartFolderPath().empty()) << "a failed hold lets the earlier one go";
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
