// The program as a user gets it: an exact copy of the packaged release folder, as unpacked from the zip into
// a folder that others can write to. Closing it removes the whole folder; nothing someone planted in it (a
// ping.bat, a winhttp.dll) runs with the program's rights, and pages open through the desktop shell, not from
// the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

constexpr uint32_t kStartMs = 30000;
constexpr uint32_t kRemovalMs = 30000;  // the helper waits 3 s before it deletes

// Numbered, so that the fake ping counts its runs.
constexpr const char kQuietScenario[] = R"([ping.1]
builtin ping
[ping.2]
builtin ping
[timeout]
builtin timeout
)";

// Through the closing question, as a user closes the program after a run that did not succeed.
void CloseThroughTheQuestion(const ProgramUnderTest& program, HWND panel) {
    ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
    const HWND question = program.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
    ASSERT_TRUE(question) << "the closing question";
    ASSERT_TRUE(Click(question, IDC_FEEDBACK_OTHER));
    ASSERT_TRUE(WaitUntil([&] { return !program.IsRunning(); }, 30000)) << "the answer ends the program";
}

// Started from another folder (the stage's root), which holds a planted ping.bat: that one does not run
// either.
TEST(ReleaseFolder, ClosingRemovesTheWholePackagedFolder) {
    Stage stage(L"packaged");
    ASSERT_TRUE(stage.Prepare(kQuietScenario));
    ASSERT_TRUE(LayOutPackagedRelease(stage));
    const std::wstring ran = stage.Root() + L"\\planted-ran.txt";
    ASSERT_TRUE(WriteTextFile(stage.Root() + L"\\ping.bat", "@echo %~nx0 ran>>\"" + Utf8(ran) + "\"\r\n"));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));
    const HWND panel = program.AcceptAgreement(kStartMs);
    ASSERT_TRUE(panel);
    WaitUntil([&] { return ItemEnabled(panel, IDC_MAIN_LOCAL) || PathExists(ran); }, 15000);
    EXPECT_FALSE(PathExists(ran)) << "the ping.bat of the start folder ran";
    EXPECT_EQ(stage.ToolRuns(L"ping"), 1) << "the ping on the path ran";
    CloseThroughTheQuestion(program, panel);
    EXPECT_TRUE(WaitUntil([&] { return !PathExists(stage.ReleaseFolder()); }, kRemovalMs, 200))
        << "left behind: " << testing::PrintToString(FilesIn(stage.ReleaseFolder()));
    EXPECT_TRUE(PathExists(fs::path(stage.ReleaseFolder()).parent_path().wstring()))
        << "only the folder goes";
}

// Started from its own folder (as Explorer starts a program) with a ping.bat, a ping.cmd and a winhttp.dll
// beside it: the start-up ping is the real one (the fake on the path), the planted ones never run.
TEST(ReleaseFolder, NothingPlantedBesideTheProgramRuns) {
    Stage stage(L"planted");
    ASSERT_TRUE(stage.Prepare(kQuietScenario));
    ASSERT_TRUE(LayOutPackagedRelease(stage, /*keepSettings=*/true));
    const fs::path release(stage.ReleaseFolder());
    const std::wstring ran = stage.Root() + L"\\planted-ran.txt";
    const std::string script = "@echo %~nx0 ran>>\"" + Utf8(ran) + "\"\r\n";
    for (const char* name : {"ping.bat", "ping.cmd"}) {
        ASSERT_TRUE(WriteTextFile((release / name).wstring(), script));
    }
    const fs::path planted = fs::path(ExeFolder()) / L"planted" / L"winhttp.dll";
    ASSERT_TRUE(fs::copy_file(planted, release / L"winhttp.dll"));
    const std::wstring loaded = stage.Root() + L"\\planted-loaded.txt";
    ScopedEnv plantedLog(L"RZ_E2E_PLANTED_LOG", loaded);

    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage, stage.ReleaseFolder()));
    const HWND panel = program.AcceptAgreement(kStartMs);
    ASSERT_TRUE(panel);
    // The start-up ping's first output enables LOCAL; a planted script would print nothing.
    WaitUntil([&] { return ItemEnabled(panel, IDC_MAIN_LOCAL) || PathExists(ran); }, 15000);
    EXPECT_FALSE(PathExists(ran)) << "a planted ping script ran: " << testing::PrintToString(ReadLines(ran));
    EXPECT_TRUE(ItemEnabled(panel, IDC_MAIN_LOCAL));
    EXPECT_EQ(stage.ToolRuns(L"ping"), 1) << "the ping on the path ran";
    // Wine 8 takes its own winhttp whatever lies beside the program (even told to prefer a native one), so
    // under Wine this check holds with or without the program's restricted DLL search; on Windows it is the
    // check that counts.
    EXPECT_FALSE(PathExists(loaded)) << "the planted winhttp.dll was loaded: "
                                     << testing::PrintToString(ReadLines(loaded));

    // MORETOOLS: the page opens, started by the desktop shell, not by the program.
    ASSERT_TRUE(Click(panel, IDC_MAIN_MORETOOLS));
    ASSERT_TRUE(WaitUntil([&] { return !stage.AddressOpeners().empty(); }, 15000));
    EXPECT_EQ(stage.OpenedAddresses().front(), Utf8(StageOptions{}.moreToolsAddress));
    EXPECT_NE(stage.AddressOpeners().front(), program.Pid())
        << "the browser was started with the program's token";

    CloseThroughTheQuestion(program, panel);
    // The program's own files go; the planted ones are not the program's: they stay, and the folder with
    // them.
    EXPECT_TRUE(WaitUntil([&] { return stage.ReleaseFilesGone(); }, kRemovalMs, 200));
    Sleep(1000);
    EXPECT_EQ(FilesIn(release), (std::vector<std::string>{"ping.bat", "ping.cmd", "winhttp.dll"}));
    EXPECT_FALSE(PathExists(ran));
}

}  // namespace
