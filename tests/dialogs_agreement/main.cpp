// The e2e test program. Besides running its tests it plays three parts that a test starts as a child process:
//   --agreement-child <report>         start-up's first window, which may end the process while it binds the
//                                      feedback library;
//   --version-child <report> <device>  the start-up version check, which may end the process;
//   --record-address [<record>] <address>  a stand-in browser, registered for web addresses, that appends
//                                      the address it was asked to open to <record> (by default the file
//                                      named by RZ_ADDRESS_RECORD; the desktop shell, which starts it, has an
//                                      environment of its own).
// A child that shows a prompt writes what the user sees into the report and presses the prompt's accepting
// button. Exit code kReturnedNormally means the part returned instead of ending the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "dialogs/CUsageArgeementsDlg.h"
#include "feedback/CFeedbackLibrary.h"
#include "framework/CWinApp.h"
#include "framework/GdiObjects.h"
#include "mainwindow/VersionCheck.h"
#include "res/resource.h"
#include "tests/dialogs_agreement/AgreementProbe.h"
#include "tests/dialogs_agreement/ChildParts.h"
#include "tests/support/GdiplusEnvironment.h"
#include "tools/windriver/OutputLine.h"

namespace {

using namespace agreement_test;

// The program's application object and its GDI+ for the whole run, as the program has them.
CWinApp g_app;
const testing::Environment* const g_gdiplus =
    testing::AddGlobalTestEnvironment(new test_support::GdiplusEnvironment);

void WriteReport(const std::wstring& path, const PromptSeen& prompt, int otherWindows) {
    windriver::OutputLine line;
    line.Add("prompt", prompt ? 1 : 0);
    line.AddText("text", prompt.text);
    line.Add("kind", prompt.kind);
    line.Add("cancel", prompt.cancelShown ? 1 : 0);
    line.Add("others", otherWindows);
    std::ofstream(path.c_str(), std::ios::binary) << line.Str() << "\n";
}

// Waits for the program's prompt, writes what it shows, and accepts it as the user would.
std::thread InspectPrompt(std::wstring report) {
    return std::thread([report = std::move(report)] {
        const PromptSeen prompt = WaitForPrompt(0, 30000);
        WriteReport(report, prompt, prompt ? OtherVisibleWindows(prompt) : 0);
        if (prompt) { PostClick(::GetDlgItem(prompt.content, IDC_PROMPT_OK)); }
    });
}

int RunAgreementChild(const std::wstring& report) {
    CGdiplusSession gdiplus;
    std::thread inspector = InspectPrompt(report);
    inspector.detach();
    CUsageArgeementsDlg agreement;
    agreement.DoModal();
    return kReturnedNormally;
}

int RunVersionChild(const std::wstring& report, int deviceType) {
    CGdiplusSession gdiplus;
    if (!CFeedbackLibrary::Instance().Load()) { return kNoLibrary; }
    std::thread inspector = InspectPrompt(report);
    inspector.detach();
    CheckForNewVersion(CFeedbackLibrary::Instance(), deviceType, 1.0f);
    return kReturnedNormally;
}

int RecordAddress(const std::wstring& record, const std::wstring& address) {
    wchar_t path[MAX_PATH] = {};
    if (!record.empty()) {
        wcsncpy(path, record.c_str(), MAX_PATH - 1);
    } else if (!::GetEnvironmentVariableW(L"RZ_ADDRESS_RECORD", path, MAX_PATH)) {
        return 1;
    }
    std::ofstream(path, std::ios::binary | std::ios::app) << windriver::OutputLine::ToUtf8(address) << "\n";
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring part = argc > 1 ? argv[1] : L"";
    if (part == kAgreementChild && argc > 2) { return RunAgreementChild(argv[2]); }
    if (part == kVersionChild && argc > 3) { return RunVersionChild(argv[2], _wtoi(argv[3])); }
    if (part == kRecordAddress && argc > 3) { return RecordAddress(argv[2], argv[3]); }
    if (part == kRecordAddress && argc > 2) { return RecordAddress({}, argv[2]); }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
