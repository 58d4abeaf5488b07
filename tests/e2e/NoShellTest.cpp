// The program on a system whose desktop shell does not answer: the tool runs as administrator and opens
// pages only through the shell, so no page opens. Every place that would open one tells the user instead,
// with the address to visit, in a prompt of kind 3; after the update message that comes before the tool
// ends. The program is the packaged one.
#include <gtest/gtest.h>

#include <memory>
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

// The packaged program on a stage of its own, started while the desktop shell does not answer.
class NoShell : public testing::Test {
protected:
    // Starts the program and waits for its agreement. Its assertions are fatal: call it under
    // ASSERT_NO_FATAL_FAILURE.
    void Start(const std::wstring& name, const StageOptions& options) {
        m_stage = std::make_unique<Stage>(name);
        ASSERT_TRUE(m_stage->Prepare(kQuietScenario, options));
        ASSERT_TRUE(LayOutPackagedRelease(*m_stage, /*keepSettings=*/true));
        ASSERT_TRUE(m_program.Start(*m_stage));
        m_noShell = std::make_unique<test_support::ShellAbsence>();
        ASSERT_TRUE(m_noShell->Active());
        m_agreement = m_program.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs);
        ASSERT_TRUE(m_agreement);
    }
    void Accept() const {
        ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(m_agreement, IDC_AGREEMENT_START); }, kStartMs));
        ASSERT_TRUE(Click(m_agreement, IDC_AGREEMENT_START));
    }
    // The program ends well within `timeoutMs`, and no page opened on the way.
    void ExpectEndWithoutPages(uint32_t timeoutMs) const {
        ASSERT_TRUE(WaitUntil([&] { return !m_program.IsRunning(); }, timeoutMs));
        EXPECT_EQ(0u, m_program.WaitExit(0).value_or(0xFFFFFFFF));
        EXPECT_TRUE(m_stage->OpenedAddresses().empty()) << "a page opened after all";
    }

    std::unique_ptr<Stage> m_stage;
    ProgramUnderTest m_program;
    std::unique_ptr<test_support::ShellAbsence> m_noShell;
    HWND m_agreement = nullptr;
};

// The agreement link, MORETOOLS, 反馈问题 and the page after an answer other than "solved".
TEST_F(NoShell, EveryPageGivesItsAddress) {
    StageOptions options;
    options.feedbackPage = kFeedbackPage;
    ASSERT_NO_FATAL_FAILURE(Start(L"noshell-pages", options));
    PressInside(m_agreement, IDC_AGREEMENT_LINK);
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(m_program, kAgreementAddress));

    ASSERT_NO_FATAL_FAILURE(Accept());
    const HWND panel = m_program.WaitDialog(IDC_MAIN_LOCAL, kStartMs);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Click(panel, IDC_MAIN_MORETOOLS));
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(m_program, StageOptions{}.moreToolsAddress));
    PressInside(panel, IDC_MAIN_FEEDBACK_TEXT);
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(m_program, kFeedbackAddress));

    ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
    const HWND question = m_program.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
    ASSERT_TRUE(question);
    ASSERT_TRUE(Click(question, IDC_FEEDBACK_UNSOLVED));
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(m_program, kFeedbackAddress));
    ExpectEndWithoutPages(30000);
}

// After the update message the user is given the download address, and only then does the tool end.
TEST_F(NoShell, UpdateMessageThenDownloadAddress) {
    StageOptions options;
    options.manifestVersion = L"1.6.23.0";
    options.downloadPage = kDownloadAddress;
    ASSERT_NO_FATAL_FAILURE(Start(L"noshell-update", options));
    ASSERT_NO_FATAL_FAILURE(Accept());
    const Prompt update = WaitPrompt(m_program);
    ASSERT_TRUE(update.content);
    EXPECT_EQ("检测到当前工具有新的版本，请下载最新版本使用。", Utf8(update.text));
    ASSERT_TRUE(Dismiss(update));
    ASSERT_NO_FATAL_FAILURE(ExpectAddressNotice(m_program, kDownloadAddress));
    ExpectEndWithoutPages(20000);
}

}  // namespace
