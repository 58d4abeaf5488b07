// The start-up failures that end the process: the feedback library missing or refusing to initialise while
// the agreement opens, and a newer version reported by the version check. Each runs this program as a child
// process, which shows the program's prompt, reports what it shows and presses its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dialogs_agreement/AgreementProbe.h"
#include "tests/dialogs_agreement/ChildParts.h"
#include "tools/windriver/ChildProcess.h"
#include "tools/windriver/OutputLine.h"

namespace {

using namespace agreement_test;

// The programs at each dpi share their folder and may run at the same time: what one run writes there carries
// its process id, so that no run reads or replaces another's.
std::wstring OwnName(const wchar_t* name) {
    return ExeFolder() + L"\\" + name + std::to_wstring(::GetCurrentProcessId());
}

// A copy of this program in a folder of its own, without the feedback library beside it.
std::wstring CopyWithoutLibrary() {
    const std::wstring folder = OwnName(L"without-library-");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"\\agreement-child.exe";
    ::CopyFileW(ExePath().c_str(), copy.c_str(), FALSE);
    return copy;
}

struct ChildResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::map<std::string, std::string> report;
};

ChildResult RunChild(const std::wstring& program, const std::vector<std::wstring>& args) {
    const std::wstring report = OwnName(L"child-report-") + L".txt";
    ::DeleteFileW(report.c_str());
    std::wstring line = L"\"" + program + L"\" " + args.front() + L" \"" + report + L"\"";
    for (size_t i = 1; i < args.size(); ++i) { line += L" " + args[i]; }
    windriver::ChildProcess child;
    ChildResult result;
    if (!child.Start(line)) { return result; }
    const auto code = child.WaitExit(60000);
    if (code) { result.exitCode = *code; }
    const auto lines = ReadLines(report);
    if (!lines.empty()) {
        result.report = windriver::OutputLine::Parse(windriver::OutputLine::ToUtf8(lines.front()));
    }
    return result;
}

TEST(ProcessEnd, StartUpFailuresShowTheirPromptAndEndWithCodeZero) {
    const std::string initFailed = windriver::OutputLine::ToUtf8(L"工具初始化失败");
    const std::string generic =
        windriver::OutputLine::ToUtf8(L"检测到当前工具有新的版本，请下载最新版本使用。");
    // clang-format off
    struct Case {
        const char* what;
        bool withoutLibrary;
        std::vector<std::wstring> args;
        const wchar_t* initResult;
        const wchar_t* versionResult;
        std::string text;
        const char* kind;
        std::vector<std::wstring> calls;
    } cases[] = {
        {"feedback library missing", true, {kAgreementChild}, L"1", L"0", initFailed, "3", {}},
        {"feedback library refuses", false, {kAgreementChild}, L"0", L"0", initFailed, "1", {L"InitFreedbackDll"}},
        {"newer version, no service client", false, {kVersionChild, L"0"}, L"1", L"3", generic, "3",
         {L"GetToolIsNewVersion|10027|1.6.22.1104", L"OpenToolDownUrl"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallRecord calls;
        ScopedEnv init(L"RZ_FEEDBACK_INIT_RESULT", c.initResult);
        ScopedEnv version(L"RZ_FEEDBACK_NEW_VERSION", c.versionResult);
        const ChildResult result = RunChild(c.withoutLibrary ? CopyWithoutLibrary() : ExePath(), c.args);

        EXPECT_EQ(0u, result.exitCode);
        EXPECT_EQ("1", result.report.count("prompt") ? result.report.at("prompt") : "");
        EXPECT_EQ(c.text, result.report.count("text") ? result.report.at("text") : "");
        EXPECT_EQ(c.kind, result.report.count("kind") ? result.report.at("kind") : "");
        EXPECT_EQ("0", result.report.count("cancel") ? result.report.at("cancel") : "");
        // The user sees the prompt alone: the agreement has not shown yet.
        EXPECT_EQ("0", result.report.count("others") ? result.report.at("others") : "");
        EXPECT_EQ(c.calls, calls.Lines());
    }
}

}  // namespace
