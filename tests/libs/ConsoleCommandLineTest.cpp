// What the console hands to the command interpreter: the tools by their full paths, and the fixed environment
// made from the system's own values, whatever this process's environment holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/CorvaneSfcRepair/CFixedEnvironment.h"
#include "libs/CorvaneSfcRepair/CToolCommand.h"
#include "tests/support/ScopedEnv.h"

namespace {

using test_support::ScopedEnv;

const std::wstring kSystem = L"C:\\Windows\\System32";

// A text, the system folder it is read against, and what it becomes.
struct Case {
    const wchar_t* text;
    const wchar_t* folder;
    const wchar_t* expected;
};

TEST(ToolCommand, BareToolNamesBecomeFullPathsEverythingElseStays) {
    const Case cases[] = {
        {L"sfc /scannow", kSystem.c_str(), L"C:\\Windows\\System32\\sfc.exe /scannow"},
        {L"DISM /Online /Cleanup-image /RestoreHealth", kSystem.c_str(),
         L"C:\\Windows\\System32\\Dism.exe /Online /Cleanup-image /RestoreHealth"},
        {L"ping -4 www.baidu.com", kSystem.c_str(), L"C:\\Windows\\System32\\PING.EXE -4 www.baidu.com"},
        {L"PING.exe\t-n 1 x", kSystem.c_str(), L"C:\\Windows\\System32\\PING.EXE\t-n 1 x"},
        {L"Sfc.EXE", kSystem.c_str(), L"C:\\Windows\\System32\\sfc.exe"},
        // A system folder the interpreter would split or expand is quoted.
        {L"sfc /scannow", L"D:\\Win dows\\System32", L"\"D:\\Win dows\\System32\\sfc.exe\" /scannow"},
        {L"dism", L"D:\\W&X\\System32", L"\"D:\\W&X\\System32\\Dism.exe\""},
        // Not one of the tools: left to the interpreter, which searches only the fixed Path.
        {L"sfcx /scannow", kSystem.c_str(), L"sfcx /scannow"},
        {L"sfc.cmd /scannow", kSystem.c_str(), L"sfc.cmd /scannow"},
        {L"timeout /t 0", kSystem.c_str(), L"timeout /t 0"},
        {L"echo sfc", kSystem.c_str(), L"echo sfc"},
        {L"\"C:\\t\\rzbusy.exe\"", kSystem.c_str(), L"\"C:\\t\\rzbusy.exe\""},
        {L" sfc /scannow", kSystem.c_str(), L" sfc /scannow"},
        {L"", kSystem.c_str(), L""},
        {L"sfc /scannow", L"", L"sfc /scannow"},
    };
    for (const Case& c : cases) { EXPECT_EQ(CToolCommand::Qualify(c.text, c.folder), c.expected) << c.text; }
    // Quotes inside the command survive the interpreter's stripping of the outer pair.
    EXPECT_EQ(CToolCommand::InterpreterParameters(L"\"D:\\a b\\Dism.exe\" /Online"),
              L"/D /S /C \"\"D:\\a b\\Dism.exe\" /Online\"");
}

// A full set of facts with fixed values, so the expected lists do not depend on the machine. Each
// call returns a fresh object, which lets a test clear fields without touching another test's
// input.
CFixedEnvironment::Facts WholeFacts() {
    CFixedEnvironment::Facts facts;
    facts.windowsFolder = L"C:\\Windows";
    facts.systemFolder = kSystem;
    facts.computerName = L"PC-1";
    facts.userName = L"user";
    facts.userProfile = L"C:\\Users\\user";
    facts.programData = L"C:\\ProgramData";
    facts.publicFolder = L"C:\\Users\\Public";
    facts.programFiles = L"C:\\Program Files";
    facts.programFilesX86 = L"C:\\Program Files (x86)";
    facts.programW6432 = L"C:\\Program Files";
    facts.commonProgramFiles = L"C:\\Program Files\\Common Files";
    facts.commonProgramFilesX86 = L"C:\\Program Files (x86)\\Common Files";
    facts.commonProgramW6432 = L"C:\\Program Files\\Common Files";
    facts.processors = 8;
    facts.processorArchitecture = L"AMD64";
    facts.processorIdentifier = L"Intel64 Family 6 Model 158 Stepping 10, GenuineIntel";
    facts.processorLevel = L"6";
    facts.processorRevision = L"9e0a";
    return facts;
}

TEST(FixedEnvironment, HoldsTheSystemsVariablesSortedAndNothingElse) {
    const std::vector<std::wstring> expected{
        L"ALLUSERSPROFILE=C:\\ProgramData",
        L"CommonProgramFiles=C:\\Program Files\\Common Files",
        L"CommonProgramFiles(x86)=C:\\Program Files (x86)\\Common Files",
        L"CommonProgramW6432=C:\\Program Files\\Common Files",
        L"COMPUTERNAME=PC-1",
        L"ComSpec=C:\\Windows\\System32\\cmd.exe",
        L"NoDefaultCurrentDirectoryInExePath=1",
        L"NUMBER_OF_PROCESSORS=8",
        L"OS=Windows_NT",
        L"Path=C:\\Windows\\System32;C:\\Windows;C:\\Windows\\System32\\Wbem",
        L"PATHEXT=.COM;.EXE",
        L"PROCESSOR_ARCHITECTURE=AMD64",
        L"PROCESSOR_IDENTIFIER=Intel64 Family 6 Model 158 Stepping 10, GenuineIntel",
        L"PROCESSOR_LEVEL=6",
        L"PROCESSOR_REVISION=9e0a",
        L"ProgramData=C:\\ProgramData",
        L"ProgramFiles=C:\\Program Files",
        L"ProgramFiles(x86)=C:\\Program Files (x86)",
        L"ProgramW6432=C:\\Program Files",
        L"PUBLIC=C:\\Users\\Public",
        L"SystemDrive=C:",
        L"SystemRoot=C:\\Windows",
        L"TEMP=C:\\Windows\\Temp",
        L"TMP=C:\\Windows\\Temp",
        L"USERNAME=user",
        L"USERPROFILE=C:\\Users\\user",
        L"windir=C:\\Windows",
    };
    EXPECT_EQ(CFixedEnvironment::Variables(WholeFacts()), expected);

    // The block: each variable NUL-ended, one more NUL at the end.
    const std::vector<wchar_t> block = CFixedEnvironment::Block(WholeFacts());
    std::vector<std::wstring> fromBlock;
    for (const wchar_t* entry = block.data(); *entry != L'\0'; entry += wcslen(entry) + 1) {
        fromBlock.push_back(entry);
    }
    EXPECT_EQ(fromBlock, expected);
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(block[block.size() - 2], L'\0');
    EXPECT_EQ(block.back(), L'\0');
}

TEST(FixedEnvironment, WhatTheSystemDoesNotSayIsLeftOut) {
    // 32-bit Windows: no x86 folders; a machine whose registry lacks the processor's name.
    CFixedEnvironment::Facts facts = WholeFacts();
    facts.programFilesX86.clear();
    facts.programW6432.clear();
    facts.commonProgramFilesX86.clear();
    facts.commonProgramW6432.clear();
    facts.processorIdentifier.clear();
    // Zero is the unknown value for the count, as an empty string is for the text fields;
    // NUMBER_OF_PROCESSORS=0 must not appear.
    facts.processors = 0;
    for (const std::wstring& variable : CFixedEnvironment::Variables(facts)) {
        const std::wstring name = variable.substr(0, variable.find(L'='));
        // An unknown value must remove the whole entry: a line such as PROCESSOR_IDENTIFIER= with
        // nothing after it fails here.
        EXPECT_NE(variable.back(), L'=') << "empty " << name.c_str();
        for (const wchar_t* absent :
             {L"ProgramFiles(x86)", L"ProgramW6432", L"CommonProgramFiles(x86)", L"CommonProgramW6432",
              L"PROCESSOR_IDENTIFIER", L"NUMBER_OF_PROCESSORS"}) {
            // Whole names are compared, so ProgramFiles may stay while ProgramFiles(x86) may not.
            EXPECT_NE(name, absent);
        }
    }
    // Nothing known at all still gives the search rules and a valid, empty-safe block.
    const std::vector<std::wstring> bare = CFixedEnvironment::Variables({});
    // These three depend on no fact. Path, ComSpec and TEMP are absent because their folders are
    // unknown, and a half-built value such as \Temp would name the wrong place.
    EXPECT_EQ(bare, (std::vector<std::wstring>{L"NoDefaultCurrentDirectoryInExePath=1", L"OS=Windows_NT",
                                               L"PATHEXT=.COM;.EXE"}));
}

TEST(FixedEnvironment, OnlyTheSystemsOwnVariablesAreExpanded) {
    const Case cases[] = {
        {L"%SystemDrive%\\Users\\Public", L"C:\\Windows", L"C:\\Users\\Public"},
        {L"%systemdrive%\\ProgramData", L"D:\\WINNT", L"D:\\ProgramData"},
        {L"%SystemRoot%\\ServiceProfiles\\x", L"C:\\Windows", L"C:\\Windows\\ServiceProfiles\\x"},
        {L"C:\\Users\\user", L"C:\\Windows", L"C:\\Users\\user"},
        // A variable the user's environment would decide: nothing rather than a user's folder.
        {L"%USERPROFILE%\\x", L"C:\\Windows", L""},
        {L"%SystemDrive\\x", L"C:\\Windows", L""},
        {L"100%", L"C:\\Windows", L""},
        {L"%SystemDrive%\\x", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFixedEnvironment::ExpandSystemPath(c.text, c.folder), c.expected) << c.text;
    }
}

TEST(FixedEnvironment, TheMachinesFactsIgnoreThisProcesssEnvironment) {
    // What a user's program can put into the elevated process's environment through HKCU\Environment.
    const std::wstring planted = L"C:\\planted";
    // These values are in place before FromSystem runs, so a fact read from the environment would
    // carry the planted folder into the checks below.
    ScopedEnv path(L"PATH", planted);
    ScopedEnv pathext(L"PATHEXT", L".CMD;.BAT");
    ScopedEnv temp(L"TEMP", planted);
    ScopedEnv tmp(L"TMP", planted);
    ScopedEnv profile(L"USERPROFILE", planted);
    ScopedEnv programData(L"ProgramData", planted);
    ScopedEnv programFiles(L"ProgramFiles", planted);
    ScopedEnv windir(L"windir", planted);
    ScopedEnv systemRoot(L"SystemRoot", planted);
    // A drive letter of its own shows a use of SystemDrive that a search for the planted folder
    // would miss.
    ScopedEnv systemDrive(L"SystemDrive", L"Q:");
    ScopedEnv mark(L"RZ_USER_MARK", L"1");

    wchar_t windows[MAX_PATH] = {};
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(::GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    const CFixedEnvironment::Facts facts = CFixedEnvironment::FromSystem();
    EXPECT_EQ(facts.windowsFolder, windows);
    EXPECT_EQ(facts.systemFolder, system);
    EXPECT_FALSE(facts.computerName.empty());
    EXPECT_FALSE(facts.userName.empty());
    EXPECT_GT(facts.processors, 0u);
    EXPECT_FALSE(facts.processorArchitecture.empty());
    for (const std::wstring& variable : CFixedEnvironment::Variables(facts)) {
        EXPECT_EQ(variable.find(planted), std::wstring::npos) << variable.c_str();
        EXPECT_EQ(variable.find(L"Q:"), std::wstring::npos) << variable.c_str();
        // rfind with position 0 tests just the start of the entry, so a mark inside another
        // variable's value would not count.
        EXPECT_NE(variable.rfind(L"RZ_USER_MARK", 0), 0u);
    }
    // The profile folders come from the machine's profile list, expanded by the library itself.
    EXPECT_EQ(facts.userProfile.find(L'%'), std::wstring::npos);
    EXPECT_EQ(facts.programData.find(L'%'), std::wstring::npos);
    printf("[ facts ] profile %ls, ProgramData %ls, Public %ls, ProgramFiles %ls\n",
           facts.userProfile.c_str(), facts.programData.c_str(), facts.publicFolder.c_str(),
           facts.programFiles.c_str());
}

}  // namespace
