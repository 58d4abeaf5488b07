// The prompt as its callers and its user meet it: layout of each kind, results, keys, and a prompt from a
// worker thread over the repair overlay.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "dialogs/CDialogPresenter.h"
#include "dialogs/CPromptDlg.h"
#include "framework/CWinApp.h"
#include "repair/CProgressState.h"
#include "res/resource.h"
#include "tests/support/DialogProbe.h"

namespace {

using namespace dialogs_test;

// A prompt run modally on a thread of its own, as the repair workflow runs its result prompts.
class RunningPrompt {
public:
    RunningPrompt(int kind, std::wstring text, float scale = 1.0f)
        : m_thread([this, kind, text = std::move(text), scale] {
              CPromptDlg prompt;
              prompt.m_scale = scale;
              prompt.SetText(text);
              prompt.SetKind(kind);
              m_result = prompt.DoModal();
          }),
          m_pair(WaitForPair(m_thread.Id(), IDC_PROMPT_OK)) {}

    const Pair& Windows() const { return m_pair; }
    HWND Item(int id) const { return ::GetDlgItem(m_pair.content, id); }
    // The DoModal result once the prompt has closed, else -100.
    INT_PTR Result() {
        if (!m_thread.Join()) return -100;
        return m_result.load();
    }
    bool StillOpen() const { return !m_thread.Finished() && ::IsWindowVisible(m_pair.frame); }

private:
    std::atomic<INT_PTR> m_result{-1};
    DialogThread m_thread;
    Pair m_pair;
};

TEST(Prompt, EachKindsControlsAtFactorOne) {
    struct Case {
        int kind;
        bool cancelShown;
        RECT ok;
    } cases[] = {
        {1, false, {135, 107, 190, 131}},
        {2, true, {96, 107, 151, 131}},
        {3, false, {135, 107, 190, 131}},
        {4, true, {96, 107, 151, 131}},
    };
    const std::wstring text = L"检测到当前工具有新的版本，请下载最新版本使用。";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        RunningPrompt prompt(c.kind, text);
        const Pair& pair = prompt.Windows();
        ASSERT_TRUE(pair.frame && pair.content);

        const SIZE frame = WindowSize(pair.frame);
        EXPECT_EQ(336, frame.cx);
        EXPECT_EQ(156, frame.cy);
        const CRect content = RectIn(pair.content, pair.frame);
        EXPECT_EQ(CRect(5, 3, 331, 149), content);

        EXPECT_EQ(CRect(300, 8, 312, 20), RectIn(prompt.Item(IDC_PROMPT_CLOSE), pair.content));
        EXPECT_EQ(CRect(c.ok), RectIn(prompt.Item(IDC_PROMPT_OK), pair.content));
        EXPECT_TRUE(::IsWindowVisible(prompt.Item(IDC_PROMPT_OK)));
        EXPECT_EQ(c.cancelShown, ::IsWindowVisible(prompt.Item(IDC_PROMPT_CANCEL)) != FALSE);
        if (c.cancelShown) {
            EXPECT_EQ(CRect(175, 107, 230, 131), RectIn(prompt.Item(IDC_PROMPT_CANCEL), pair.content));
        }

        const HWND message = prompt.Item(IDC_PROMPT_TEXT);
        EXPECT_EQ(CRect(10, 50, 316, 106), RectIn(message, pair.content));
        wchar_t shown[128] = {};
        ::GetWindowTextW(message, shown, 128);
        EXPECT_EQ(text, shown);

        PostClick(prompt.Item(IDC_PROMPT_CLOSE));
        EXPECT_EQ(IDCANCEL, prompt.Result());
    }
}

TEST(Prompt, CreatorsFactorSizesThePair) {
    RunningPrompt prompt(4, L"1.2", 1.2f);
    const Pair& pair = prompt.Windows();
    ASSERT_TRUE(pair.frame);
    const SIZE frame = WindowSize(pair.frame);
    EXPECT_EQ(403, frame.cx);
    EXPECT_EQ(187, frame.cy);
    EXPECT_EQ(CRect(6, 3, 397, 179), RectIn(pair.content, pair.frame));
    EXPECT_EQ(CRect(209, 128, 275, 156), RectIn(prompt.Item(IDC_PROMPT_CANCEL), pair.content));
    PostClick(prompt.Item(IDC_PROMPT_CANCEL));
    EXPECT_EQ(IDCANCEL, prompt.Result());
}

TEST(Prompt, ButtonsAndMessagesGiveTheirResults) {
    enum class Action { Click, SendResult, SendClose };
    struct Case {
        const char* what;
        Action action;
        int id;  // button to click, or the WPARAM of WM_PROMPT_RESULT
        INT_PTR expected;
    } cases[] = {
        {"OK button", Action::Click, IDC_PROMPT_OK, IDOK},
        {"Cancel button", Action::Click, IDC_PROMPT_CANCEL, IDCANCEL},
        {"close cross", Action::Click, IDC_PROMPT_CLOSE, IDCANCEL},
        {"result 1", Action::SendResult, 1, IDOK},
        {"result 2", Action::SendResult, 2, IDCANCEL},
        {"result 0", Action::SendResult, 0, IDCANCEL},
        {"WM_CLOSE", Action::SendClose, 0, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningPrompt prompt(4, L"确认?");
        ASSERT_TRUE(prompt.Windows().frame);
        switch (c.action) {
            case Action::Click:
                PostClick(prompt.Item(c.id));
                break;
            case Action::SendResult:
                EXPECT_EQ(0, ::SendMessageW(prompt.Windows().frame, WM_PROMPT_RESULT, c.id, 0));
                break;
            case Action::SendClose:
                ::SendMessageW(prompt.Windows().frame, WM_CLOSE, 0, 0);
                break;
        }
        EXPECT_EQ(c.expected, prompt.Result());
    }
}

TEST(Prompt, EscapeAndEnterDoNothing) {
    RunningPrompt prompt(4, L"确认?");
    ASSERT_TRUE(prompt.Windows().frame);
    const HWND content = prompt.Windows().content;
    const HWND cancel = prompt.Item(IDC_PROMPT_CANCEL);
    // The Cancel button takes the focus the way keyboard navigation gives it, as the default button; a key
    // that reached the dialog manager now would press it.
    ::PostMessageW(content, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
    for (HWND target : {cancel, content}) {
        ::PostMessageW(target, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        ::PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC01C0001);
        ::PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    }
    // Posted messages arrive in order: had a key ended the prompt, the result would not be IDOK.
    PostClick(prompt.Item(IDC_PROMPT_OK));
    EXPECT_EQ(IDOK, prompt.Result());
}

// The program's situation: the overlay runs modally on the user-interface thread, over the main window, and a
// repair result is shown from another thread.
TEST(Prompt, OnWorkerThreadStandsOverTheModalOverlay) {
    CWinApp* app = AfxGetApp();
    ASSERT_NE(nullptr, app);
    CProgressState progress;
    CDialogPresenter presenter(progress);
    std::unique_ptr<IExecuteOverlay> overlay = presenter.CreateOverlay();

    CWnd mainWindow;
    DialogThread ui([&] {
        const HWND main = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 200, 150, 600, 500,
                                            nullptr, nullptr, nullptr, nullptr);
        mainWindow.SubclassWindow(main);
        app->m_pMainWnd = &mainWindow;
        overlay->RunOverlay();
        app->m_pMainWnd = nullptr;
        ::DestroyWindow(main);
    });
    const Pair overlayPair = WaitForPair(ui.Id(), IDC_OVERLAY_STATUS);
    ASSERT_TRUE(overlayPair.frame);
    EXPECT_FALSE(::IsWindowEnabled(mainWindow.m_hWnd));

    DialogThread worker([&] { presenter.ShowPrompt(1.0f, L"系统修复成功", 3); });
    const Pair promptPair = WaitForPair(worker.Id(), IDC_PROMPT_OK);
    ASSERT_TRUE(promptPair.frame);
    EXPECT_TRUE(IsAbove(promptPair.frame, overlayPair.frame));
    EXPECT_TRUE(IsAbove(promptPair.frame, overlayPair.content));
    EXPECT_TRUE(IsAbove(promptPair.content, overlayPair.content));

    PostClick(::GetDlgItem(promptPair.content, IDC_PROMPT_OK));
    EXPECT_TRUE(worker.Join());
    // The overlay stays until it is told to close.
    EXPECT_TRUE(::IsWindowVisible(overlayPair.frame));
    EXPECT_FALSE(ui.Finished());

    overlay->CloseOverlay();
    EXPECT_TRUE(ui.Join());
}

}  // namespace
