// Which folders the removal of the program's own files may touch, and the command line it hands over.
#include <gtest/gtest.h>

#include "selfremoval/OwnFolderRemoval.h"

namespace {

using OwnFolderRemoval::Decision;

const std::vector<OwnFolderRemoval::ProtectedFolder> kProtected{
    {L"C:\\users\\me", false},
    {L"C:\\users\\me\\Desktop", false},
    {L"C:\\users\\me\\Downloads", false},
    {L"C:\\users\\me\\Documents", false},
    {L"D:\\Pictures", false},
    {L"C:\\users\\Public", false},
    {L"C:\\Program Files", false},
    {L"C:\\Program Files (x86)", false},
    {L"C:\\windows\\", true},
};
const std::wstring kProfiles = L"C:\\users";

TEST(OwnFolderRemoval, DecidesWhichFoldersMayBeRemoved) {
    const struct {
        const wchar_t* folder;
        Decision decision;
    } cases[] = {
        {L"C:\\Tools\\rezazazu", Decision::Remove},
        {L"C:\\My Tools & More\\rezazazu (2)", Decision::Remove},
        {L"C:\\users\\me\\Downloads\\rezazazu", Decision::Remove},  // unpacked into a folder of its own
        {L"C:\\Program Files\\rezazazu", Decision::Remove},
        {L"\\\\server\\share\\tools", Decision::Remove},
        {L"C:\\Tools\\rezazazu\\", Decision::Remove},
        // Roots.
        {L"C:", Decision::Root},
        {L"C:\\", Decision::Root},
        {L"r:", Decision::Root},
        {L"\\\\server\\share", Decision::Root},
        // Known folders themselves, whatever the case and trailing backslashes, and folders above them.
        {L"C:\\users\\me\\Downloads", Decision::ProtectedFolder},
        {L"c:\\USERS\\ME\\downloads\\", Decision::ProtectedFolder},
        {L"C:\\users\\me\\Desktop", Decision::ProtectedFolder},
        {L"D:\\Pictures", Decision::ProtectedFolder},
        {L"C:\\users\\me", Decision::ProtectedFolder},
        {L"C:\\users\\someone else", Decision::ProtectedFolder},  // any profile
        {L"C:\\users", Decision::ProtectedFolder},
        {L"C:\\Program Files", Decision::ProtectedFolder},
        {L"C:\\Program Files (x86)", Decision::ProtectedFolder},
        {L"C:\\windows", Decision::ProtectedFolder},
        {L"C:\\windows\\system32", Decision::ProtectedFolder},  // Windows is protected below as well
        {L"C:\\windowsapps", Decision::Remove},                 // a name that merely starts alike
        // Characters the command interpreter would expand are never pasted into its line.
        {L"C:\\100% tools", Decision::UnsafeCharacters},
        {L"C:\\a^b", Decision::UnsafeCharacters},
        {L"C:\\Hi!", Decision::UnsafeCharacters},
        {L"C:\\%TEMP%", Decision::UnsafeCharacters},
        // Paths we cannot name plainly.
        {L"", Decision::NotAFolderPath},
        {L"tools\\rezazazu", Decision::NotAFolderPath},
        {L"\\\\?\\C:\\tools", Decision::NotAFolderPath},
        {L"C:\\tools\\..\\users\\me", Decision::NotAFolderPath},
        {L"C:/tools", Decision::NotAFolderPath},
        {L"\\\\server", Decision::NotAFolderPath},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OwnFolderRemoval::Decide(c.folder, kProtected, kProfiles), c.decision)
            << testing::PrintToString(std::wstring(c.folder));
    }
}

TEST(OwnFolderRemoval, FolderAndFileOfTheProgramPath) {
    EXPECT_EQ(OwnFolderRemoval::FolderOf(L"C:\\My Tools & More\\rezazazu.exe"), L"C:\\My Tools & More");
    EXPECT_EQ(OwnFolderRemoval::FolderOf(L"C:\\rezazazu.exe"), L"C:");
    EXPECT_EQ(OwnFolderRemoval::FolderOf(L"rezazazu.exe"), L"");
    EXPECT_EQ(OwnFolderRemoval::FileNameOf(L"C:\\tools\\rezazazu (1).exe"), L"rezazazu (1).exe");
}

TEST(OwnFolderRemoval, CommandWaitsThenDeletesEachFileThenRemovesTheFolderOnlyIfEmpty) {
    EXPECT_EQ(OwnFolderRemoval::CommandParameters(L"C:\\My Tools & More\\",
                                                  {L"rezazazu.exe", L"CorvaneSfcRepair.dll"}),
              L"/d /c \"timeout /t 3 /nobreak"
              L" & (if not exist \"C:\\My Tools & More\\rezazazu.exe\\*\" del /f /q \"C:\\My Tools & "
              L"More\\rezazazu.exe\")"
              L" & (if not exist \"C:\\My Tools & More\\CorvaneSfcRepair.dll\\*\""
              L" del /f /q \"C:\\My Tools & More\\CorvaneSfcRepair.dll\")"
              L" & rd \"C:\\My Tools & More\"\"");
}

TEST(OwnFolderRemoval, OnlyTheFolderStartedFromAsItResolvesIsRemoved) {
    const struct {
        const char* name;
        const wchar_t* folder;    // as the program's path names it
        const wchar_t* resolved;  // where that path leads now
        const wchar_t* started;   // the folder held since the start
        Decision decision;
    } cases[] = {
        {"same folder", L"C:\\Tools\\rz", L"C:\\Tools\\rz", L"C:\\Tools\\rz", Decision::Remove},
        {"case and trailing backslash", L"C:\\Tools\\rz", L"C:\\tools\\RZ\\", L"C:\\Tools\\rz",
         Decision::Remove},
        {"link to where it was all along", L"C:\\Link\\rz", L"E:\\real\\rz", L"E:\\real\\rz",
         Decision::Remove},
        // An ancestor re-pointed after the start: the same path now leads elsewhere.
        {"re-pointed ancestor", L"C:\\Tools\\rz", L"C:\\users\\me\\Documents\\rz", L"C:\\Tools\\rz",
         Decision::NotTheStartFolder},
        {"nothing held since the start", L"C:\\Tools\\rz", L"C:\\Tools\\rz", L"",
         Decision::NotTheStartFolder},
        {"cannot be opened now", L"C:\\Tools\\rz", L"", L"C:\\Tools\\rz", Decision::NotAFolderPath},
        // The refusals look at the resolved path too: a harmless name leading into a protected folder.
        {"link into Documents", L"C:\\Tools\\rz", L"C:\\users\\me\\Documents", L"C:\\users\\me\\Documents",
         Decision::ProtectedFolder},
        {"link into Windows", L"C:\\Tools\\rz", L"C:\\windows\\system32\\drivers",
         L"C:\\windows\\system32\\drivers", Decision::ProtectedFolder},
        {"link to a root", L"C:\\Tools\\rz", L"D:\\", L"D:\\", Decision::Root},
        {"link to a share's root", L"C:\\Tools\\rz", L"\\\\server\\share", L"\\\\server\\share",
         Decision::Root},
        // And at the path as named, before anything is opened.
        {"named path is protected", L"C:\\users\\me\\Downloads", L"E:\\x", L"E:\\x",
         Decision::ProtectedFolder},
        {"named path unsafe", L"C:\\100% rz", L"C:\\100% rz", L"C:\\100% rz", Decision::UnsafeCharacters},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OwnFolderRemoval::DecideResolved(c.folder, c.resolved, c.started, kProtected, kProfiles),
                  c.decision)
            << c.name;
    }
}

TEST(OwnFolderRemoval, CommandRefusesWhatCannotBeQuotedSafely) {
    EXPECT_EQ(OwnFolderRemoval::CommandParameters(L"C:\\100% tools", {L"rezazazu.exe"}), L"");
    EXPECT_EQ(OwnFolderRemoval::CommandParameters(L"C:\\tools", {L"re^zazazu.exe"}), L"");
    EXPECT_EQ(OwnFolderRemoval::CommandParameters(L"C:\\tools", {L"a\"b.exe"}), L"");
    EXPECT_EQ(OwnFolderRemoval::CommandParameters(L"C:\\tools", {L"..\\rezazazu.exe"}), L"");
}

TEST(OwnFolderRemoval, CompanionFilesAreTheReleaseFolderOnly) {
    // The release folder also ships the two commented samples of the settings files.
    const std::vector<std::wstring> expected{
        L"CorvaneSfcRepair.dll", L"CorvaneFeedbackInformation.dll",
        L"rezazazu.ini",         L"CorvaneFeedbackInformation.ini",
        L"rezazazu.sample.ini",  L"CorvaneFeedbackInformation.sample.ini"};
    EXPECT_EQ(OwnFolderRemoval::CompanionFiles(), expected);
}

}  // namespace
