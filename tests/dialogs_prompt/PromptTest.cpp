// The prompt as its callers and its user meet it: layout of each kind, results, keys, and a prompt from a
// worker thread over the repair overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/CDialogPresenter.h"
#include "framework/GdiObjects.h"
#include "dialogs/CPromptDlg.h"
#include "framework/CWinApp.h"
#include "repair/CProgressState.h"
#include "res/resource.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/DibCanvas.h"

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
        if (!m_thread.Join()) { return -100; }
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

TEST(Prompt, EscapeAndEnterAtTheContentDoNothing) {
    RunningPrompt prompt(4, L"确认?");
    ASSERT_TRUE(prompt.Windows().frame);
    const HWND content = prompt.Windows().content;
    const HWND cancel = prompt.Item(IDC_PROMPT_CANCEL);
    // Escape at a focused button, and both keys at the content itself, are swallowed there (Enter at a
    // focused button presses it: KeyboardReachesAndPressesEveryButton).
    ::PostMessageW(content, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
    ::PostMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ::PostMessageW(cancel, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    ::PostMessageW(content, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    ::PostMessageW(content, WM_KEYUP, VK_RETURN, 0xC01C0001);
    ::PostMessageW(content, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ::PostMessageW(content, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    // Posted messages arrive in order: had a key ended the prompt, the result would not be IDOK.
    PostClick(prompt.Item(IDC_PROMPT_OK));
    EXPECT_EQ(IDOK, prompt.Result());
}

// The window of a thread that a key press reaches: the one with the keyboard focus, else the active one.
HWND KeyboardWindow(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(threadId, &info)) { return nullptr; }
    return info.hwndFocus ? info.hwndFocus : info.hwndActive;
}

HWND FocusOf(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

void PostKey(HWND target, WPARAM key) {
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    ::PostMessageW(target, WM_KEYUP, key, scan | 0xC0000001);
}

// What the button shows now, read from its window's own pixels (which no other window covers in them).
std::vector<uint32_t> Pixels(HWND window) {
    RECT rect{};
    ::GetClientRect(window, &rect);
    CClientDC windowDc(window);
    test_support::DibCanvas canvas(rect.right, rect.bottom, windowDc.Get());
    if (!canvas) { return {}; }
    ::BitBlt(canvas.Dc(), 0, 0, rect.right, rect.bottom, windowDc.Get(), 0, 0, SRCCOPY);
    return canvas.Colours();
}

// The button's picture once it has painted it: not blank, and the same on two looks a moment apart.
std::vector<uint32_t> SettledPixels(HWND window) {
    std::vector<uint32_t> last;
    std::vector<uint32_t> now;
    WaitUntil([&] {
        last = now;
        ::Sleep(150);
        now = Pixels(window);
        const bool blank = std::all_of(now.begin(), now.end(), [&](uint32_t p) { return p == now.front(); });
        return !blank && now == last;
    });
    return now;
}

// Waits until the window shows `expected` (true) or anything else (false); its repaints are asynchronous.
bool Shows(HWND window, const std::vector<uint32_t>& expected, bool same) {
    return WaitUntil([&] { return (Pixels(window) == expected) == same; }, 3000);
}

// Tab from wherever the keyboard is; returns the control that has the focus afterwards.
HWND TabOnce(DWORD threadId) {
    const HWND before = FocusOf(threadId);
    PostKey(KeyboardWindow(threadId), VK_TAB);
    HWND after = nullptr;
    WaitUntil([&] { return (after = FocusOf(threadId)) != before && after != nullptr; });
    return after;
}

// A keyboard user reaches every button of the prompt with Tab, sees where the keyboard is, and presses the
// button with Space or Enter. Until the keyboard is used no focus cue shows.
TEST(Prompt, KeyboardReachesAndPressesEveryButton) {
    {
        SCOPED_TRACE("tab order and cues");
        RunningPrompt prompt(4, L"确认?");
        ASSERT_TRUE(prompt.Windows().frame);
        const DWORD thread = ::GetWindowThreadProcessId(prompt.Windows().frame, nullptr);
        const HWND ok = prompt.Item(IDC_PROMPT_OK);
        const std::vector<uint32_t> untouched = SettledPixels(ok);
        // The OK button's focus, given without the keyboard, shows nothing.
        ::SendMessageW(prompt.Windows().content, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(thread) == ok; }));
        ::Sleep(300);
        EXPECT_EQ(untouched, Pixels(ok));
        std::vector<int> order;
        for (int i = 0; i < 4; ++i) { order.push_back(::GetDlgCtrlID(TabOnce(thread))); }
        EXPECT_EQ((std::vector<int>{IDC_PROMPT_CANCEL, IDC_PROMPT_CLOSE, IDC_PROMPT_OK, IDC_PROMPT_CANCEL}),
                  order);
        // Once the keyboard is used, the focused button shows a cue, and only while it has the focus.
        PostKey(KeyboardWindow(thread), VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(thread) == prompt.Item(IDC_PROMPT_CLOSE); }));
        PostKey(KeyboardWindow(thread), VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(thread) == ok; }));
        EXPECT_TRUE(Shows(ok, untouched, false)) << "no focus cue";
        PostKey(KeyboardWindow(thread), VK_TAB);
        EXPECT_TRUE(Shows(ok, untouched, true)) << "the cue stays after the focus has gone";
        EXPECT_TRUE(prompt.StillOpen());
        PostClick(prompt.Item(IDC_PROMPT_OK));
        EXPECT_EQ(IDOK, prompt.Result());
    }
    {
        SCOPED_TRACE("the keyboard enters the prompt from its frame");
        RunningPrompt prompt(4, L"确认?");
        ASSERT_TRUE(prompt.Windows().frame);
        const DWORD thread = ::GetWindowThreadProcessId(prompt.Windows().frame, nullptr);
        EXPECT_EQ(IDC_PROMPT_CLOSE, ::GetDlgCtrlID(TabOnce(thread)));
        PostClick(prompt.Item(IDC_PROMPT_OK));
        EXPECT_EQ(IDOK, prompt.Result());
    }
    struct Case {
        const char* what;
        int kind;
        int tabs;  // Tab presses from the opened prompt to the button
        WPARAM key;
        INT_PTR expected;
    } cases[] = {
        {"Enter on Yes", 2, 2, VK_RETURN, IDOK},
        {"Space on Yes", 2, 2, VK_SPACE, IDOK},
        {"Enter on No", 2, 3, VK_RETURN, IDCANCEL},
        {"Space on Cancel", 4, 3, VK_SPACE, IDCANCEL},
        {"Enter on the close cross", 3, 1, VK_RETURN, IDCANCEL},
        {"Enter on the single Confirm", 3, 2, VK_RETURN, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningPrompt prompt(c.kind, L"确认?");
        ASSERT_TRUE(prompt.Windows().frame);
        const DWORD thread = ::GetWindowThreadProcessId(prompt.Windows().frame, nullptr);
        HWND focus = nullptr;
        for (int i = 0; i < c.tabs; ++i) { focus = TabOnce(thread); }
        ASSERT_TRUE(focus);
        PostKey(focus, c.key);
        EXPECT_EQ(c.expected, prompt.Result());
    }
}

// The buttons carry their pictures' captions as their names, which screen readers announce; the templates
// keep their own texts.
TEST(Prompt, ButtonsAreNamedAfterTheirCaptions) {
    struct Case {
        int kind;
        const wchar_t* ok;
        const wchar_t* cancel;
    } cases[] = {{1, L"是", L"否"}, {2, L"是", L"否"}, {3, L"确认", L"取消"}, {4, L"确认", L"取消"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RunningPrompt prompt(c.kind, L"确认?");
        ASSERT_TRUE(prompt.Windows().frame);
        auto text = [&](int id) {
            wchar_t buffer[32] = {};
            ::GetWindowTextW(prompt.Item(id), buffer, 32);
            return std::wstring(buffer);
        };
        EXPECT_EQ(std::wstring(c.ok), text(IDC_PROMPT_OK));
        EXPECT_EQ(std::wstring(c.cancel), text(IDC_PROMPT_CANCEL));
        EXPECT_EQ(std::wstring(L"关闭"), text(IDC_PROMPT_CLOSE));
        PostClick(prompt.Item(IDC_PROMPT_CLOSE));
        EXPECT_EQ(IDCANCEL, prompt.Result());
    }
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
