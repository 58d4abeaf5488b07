// The program on a system whose desktop shell does not answer: the tool runs as administrator and opens
// pages only through the shell, so no page opens. Every place that would open one tells the user instead,
// with the address to visit, in a prompt of kind 3; after the update message that comes before the tool
// ends. The program is the packaged one.
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/RunPrompts.h"
#include "tests/support/DesktopShell.h"

namespace {

using namespace e2e;

constexpr const char kQuietScenario[] = R"([ping]
builtin ping
[timeout]
builtin timeout
)";

constexpr const wchar_t kAgreementAddress[] = L"https://agreement.example.com/terms";
constexpr const wchar_t kFeedbackPage[] = L"https://feedback.example.com/ask";
constexpr const wchar_t kFeedbackAddress[] =
    L"https://feedback.example.com/ask?tool=10027&version=1.6.22.1104";
constexpr const wchar_t kDownloadAddress[] = L"https://download.example.com/rezazazu/latest";
// The shell is asked for about 3 s before a page counts as not opened.
constexpr uint32_t kNoticeMs = 30000;

// The next prompt says that `address` could not be opened, with a single Confirm button; confirmed, it goes.
void ExpectAddressNotice(const ProgramUnderTest& program, const std::wstring& address) {
    const Prompt notice = WaitPrompt(program, kNoticeMs);
    ASSERT_TRUE(notice.content) << "no notice for " << Utf8(address);
    EXPECT_EQ(Utf8(L"无法打开网页，请在浏览器中访问：" + address), Utf8(notice.text));
    EXPECT_TRUE(ItemVisible(notice.content, IDC_PROMPT_OK));
    EXPECT_EQ("确认", Utf8(ItemText(notice.content, IDC_PROMPT_OK)));
    EXPECT_FALSE(ItemVisible(notice.content, IDC_PROMPT_CANCEL)) << "a prompt of kind 3 has one button";
    ASSERT_TRUE(Dismiss(notice));
}

// A press inside a drawn link of a content window, as the mouse gives it.
void PressInside(HWND content, int itemId) {
    const RECT link = ItemRect(content, itemId);
    const LPARAM point = MAKELPARAM((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    ::PostMessageW(content, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageW(content, WM_LBUTTONUP, 0, point);
}

testing::AssertionResult Prepared(Stage& stage, const StageOptions& options) {
    if (!stage.Prepare(kQuietScenario, options)) return testing::AssertionFailure() << "stage";
    return LayOutPackagedRelease(stage, /*keepSettings=*/true);
}

// The agreement link, MORETOOLS, 反馈问题 and the page after an answer other than "solved".
TEST(NoShell, EveryPageGivesItsAddress) {
    Stage stage(L"noshell-pages");
    StageOptions options;
    options.feedbackPage = kFeedbackPage;
    ASSERT_TRUE(Prepared(stage, options));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));
    const test_support::ShellAbsence noShell;
    ASSERT_TRUE(noShell.Active());

    const HWND agreement = program.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs);
    ASSERT_TRUE(agreement);
    PressInside(agreement, IDC_AGREEMENT_LINK);
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(program, kAgreementAddress));

    ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(agreement, IDC_AGREEMENT_START); }, kStartMs));
    ASSERT_TRUE(Click(agreement, IDC_AGREEMENT_START));
    const HWND panel = program.WaitDialog(IDC_MAIN_LOCAL, kStartMs);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Click(panel, IDC_MAIN_MORETOOLS));
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(program, StageOptions{}.moreToolsAddress));
    PressInside(panel, IDC_MAIN_FEEDBACK_TEXT);
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(program, kFeedbackAddress));

    ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
    const HWND question = program.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
    ASSERT_TRUE(question);
    ASSERT_TRUE(Click(question, IDC_FEEDBACK_UNSOLVED));
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(program, kFeedbackAddress));
    ASSERT_TRUE(WaitUntil([&] { return !program.IsRunning(); }, 30000));
    EXPECT_EQ(0u, program.WaitExit(0).value_or(0xFFFFFFFF));
    EXPECT_TRUE(stage.OpenedAddresses().empty()) << "a page opened after all";
}

// After the update message the user is given the download address, and only then does the tool end.
TEST(NoShell, UpdateMessageThenDownloadAddress) {
    Stage stage(L"noshell-update");
    StageOptions options;
    options.manifestVersion = L"1.6.23.0";
    options.downloadPage = kDownloadAddress;
    ASSERT_TRUE(Prepared(stage, options));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));
    const test_support::ShellAbsence noShell;
    ASSERT_TRUE(noShell.Active());

    const HWND agreement = program.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs);
    ASSERT_TRUE(agreement);
    ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(agreement, IDC_AGREEMENT_START); }, kStartMs));
    ASSERT_TRUE(Click(agreement, IDC_AGREEMENT_START));
    const Prompt update = WaitPrompt(program);
    ASSERT_TRUE(update.content);
    EXPECT_EQ("检测到当前工具有新的版本，请下载最新版本使用。", Utf8(update.text));
    ASSERT_TRUE(Dismiss(update));
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(program, kDownloadAddress));
    ASSERT_TRUE(WaitUntil([&] { return !program.IsRunning(); }, 20000));
    EXPECT_EQ(0u, program.WaitExit(0).value_or(0xFFFFFFFF));
    EXPECT_TRUE(stage.OpenedAddresses().empty());
}

}  // namespace
