// DoModal: results, owner handling, visibility, WM_QUIT, pre-translation and modal loops on several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/framework/TestApp.h"
#include "tests/framework/TestDialogs.h"

namespace {

// Each way of ending a modal dialog, started from a message posted during its initialisation.
enum class EndBy { EndDialogValue, CloseMessage, OkCommand, CancelCommand, EscapeOnButton, EnterOnOkButton };

TEST(DoModal, ReturnsTheEndDialogResult) {
    struct Case {
        EndBy how;
        INT_PTR expected;
    } cases[] = {
        {EndBy::EndDialogValue, 42},
        {EndBy::CloseMessage, IDCANCEL},
        {EndBy::OkCommand, IDOK},
        {EndBy::CancelCommand, IDCANCEL},
        // The last two go through the dialog manager's key handling inside our loop.
        {EndBy::EscapeOnButton, IDCANCEL},
        {EndBy::EnterOnOkButton, IDOK},
    };
    for (const Case& c : cases) {
        CHookDialog dlg;
        bool loopRunningAfterClose = false;
        dlg.onInit = [&](CHookDialog& d) { d.PostMessage(WM_APP); };
        dlg.onApp = [&](CHookDialog& d, WPARAM, LPARAM) -> LRESULT {
            switch (c.how) {
                case EndBy::EndDialogValue:
                    d.EndDialog(42);
                    break;
                case EndBy::CloseMessage:
                    d.SendMessage(WM_CLOSE);
                    // WM_CLOSE is handled at once: the dialog has already ended when SendMessage returns.
                    loopRunningAfterClose = d.cancels != 1;
                    break;
                case EndBy::OkCommand:
                    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    break;
                case EndBy::CancelCommand:
                    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                    break;
                case EndBy::EscapeOnButton:
                    ::SetFocus(d.GetDlgItem(IDC_TEST_PLAIN));
                    ::PostMessageW(d.GetDlgItem(IDC_TEST_PLAIN), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                    break;
                case EndBy::EnterOnOkButton:
                    ::SetFocus(d.GetDlgItem(IDOK));
                    ::PostMessageW(d.GetDlgItem(IDOK), WM_KEYDOWN, VK_RETURN, 0x001C0001);
                    break;
            }
            return 0;
        };
        EXPECT_EQ(c.expected, dlg.DoModal()) << static_cast<int>(c.how);
        EXPECT_FALSE(loopRunningAfterClose);
        EXPECT_EQ(nullptr, dlg.m_hWnd);
        EXPECT_FALSE(dlg.IsModal());
    }
}

TEST(DoModal, HiddenDuringInitShownAfterDestroyedAtTheEnd) {
    CHookDialog dlg;
    bool visibleInInit = true;
    bool visibleInLoop = false;
    HWND window = nullptr;
    dlg.onInit = [&](CHookDialog& d) {
        visibleInInit = d.IsWindowVisible() != FALSE;
        window = d.m_hWnd;
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [&](CHookDialog& d, WPARAM, LPARAM) -> LRESULT {
        visibleInLoop = d.IsWindowVisible() != FALSE;
        d.EndDialog(5);
        return 0;
    };
    EXPECT_EQ(5, dlg.DoModal());
    EXPECT_FALSE(visibleInInit);
    EXPECT_TRUE(visibleInLoop);
    EXPECT_FALSE(::IsWindow(window));

    // A template marked visible is hidden during initialisation as well.
    CHookDialog frame(IDD_TEST_FRAME);
    frame.onInit = [&](CHookDialog& d) {
        visibleInInit = d.IsWindowVisible() != FALSE;
        d.EndDialog(6);
    };
    EXPECT_EQ(6, frame.DoModal());
    EXPECT_FALSE(visibleInInit);
}

TEST(DoModal, EndedDuringInitialisationNeverShows) {
    CHookDialog dlg;
    int shows = 0;
    dlg.onInit = [&](CHookDialog& d) { d.EndDialog(9); };
    dlg.onApp = [&](CHookDialog&, WPARAM, LPARAM) -> LRESULT { return ++shows; };
    EXPECT_EQ(9, dlg.DoModal());
    EXPECT_EQ(0, shows);
    EXPECT_EQ(-1, CHookDialog(12345).DoModal());  // no such template
}

TEST(DoModal, DisablesAnEnabledOwnerAndGivesItBack) {
    struct Case {
        bool ownerEnabledBefore;
        bool parentGiven;  // else the owner is the application's main window
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        CHookDialog owner(IDD_TEST_FRAME);
        ASSERT_TRUE(owner.Create(IDD_TEST_FRAME));
        owner.EnableWindow(c.ownerEnabledBefore);
        MainWindowScope main(c.parentGiven ? nullptr : &owner);

        CHookDialog dlg(IDD_TEST_MODAL, c.parentGiven ? &owner : nullptr);
        HWND ownerSeen = nullptr;
        bool ownerEnabledDuring = true;
        dlg.onInit = [&](CHookDialog& d) {
            ownerSeen = ::GetWindow(d.m_hWnd, GW_OWNER);
            ownerEnabledDuring = owner.IsWindowEnabled() != FALSE;
            d.EndDialog(IDOK);
        };
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(owner.m_hWnd, ownerSeen);
        EXPECT_FALSE(ownerEnabledDuring);
        EXPECT_EQ(c.ownerEnabledBefore, owner.IsWindowEnabled() != FALSE);
        owner.DestroyWindow();
    }
}

TEST(DoModal, TheMainWindowItselfHasNoOwner) {
    CHookDialog dlg;
    MainWindowScope main(&dlg);
    HWND ownerSeen = reinterpret_cast<HWND>(1);
    dlg.onInit = [&](CHookDialog& d) {
        ownerSeen = ::GetWindow(d.m_hWnd, GW_OWNER);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(nullptr, ownerSeen);
}

TEST(DoModal, QuitMessageEndsTheLoopAndIsPostedAgain) {
    CHookDialog dlg;
    dlg.onInit = [&](CHookDialog& d) { d.PostMessage(WM_APP); };
    dlg.onApp = [&](CHookDialog&, WPARAM, LPARAM) -> LRESULT {
        ::PostQuitMessage(7);
        return 0;
    };
    EXPECT_EQ(-1, dlg.DoModal());
    MSG msg{};
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

// A modal frame with a modeless content (popup owned by the frame) whose button has the focus.
struct FramePair {
    CHookDialog frame{IDD_TEST_FRAME};
    CHookDialog content{IDD_TEST_CONTENT};
    CRecordingButton button;
    std::vector<std::string> log;

    explicit FramePair(bool contentSwallowsEscape) {
        frame.preTranslateLog = &log;
        content.preTranslateLog = &log;
        frame.destroyLog = &destroyed;
        content.destroyLog = &destroyed;
        button.preTranslateLog = &log;
        if (contentSwallowsEscape) {
            content.onPreTranslate = [](CHookDialog& d, MSG* msg) -> BOOL {
                if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
                    return TRUE;
                }
                return d.CDialog::PreTranslateMessage(msg);
            };
        }
        frame.onInit = [this](CHookDialog& f) {
            content.Create(IDD_TEST_CONTENT, &f);
            button.SubclassDlgItem(IDC_TEST_CONTENT_BUTTON, &content);
            content.ShowWindow(SW_SHOW);
            f.PostMessage(WM_APP, 1);
        };
        frame.onApp = [this](CHookDialog& f, WPARAM step, LPARAM) -> LRESULT {
            if (step == 1) {
                // Posted in this order, handled in this order: the key first, then the end.
                ::SetFocus(button.m_hWnd);
                log.clear();
                ::PostMessageW(button.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                f.PostMessage(WM_APP, 2);
            } else {
                contentAliveAtEnd = content.IsWindow() != FALSE;
                f.EndDialog(99);
            }
            return 0;
        };
    }
    bool contentAliveAtEnd = false;
    std::vector<std::string> destroyed;
};

TEST(PreTranslateMessage, OfferedToTheTargetThenEachParentUpToTheModalDialog) {
    // Swallowed by the content: the frame never sees the key and the content is not cancelled.
    FramePair swallowing(true);
    EXPECT_EQ(99, swallowing.frame.DoModal());
    EXPECT_EQ((std::vector<std::string>{"button", "dialog 910", "dialog 930"}),
              std::vector<std::string>(swallowing.log.begin(), swallowing.log.begin() + 3))
        << "key offered to the button, then the content; the frame only sees the next message";
    EXPECT_EQ(0, swallowing.content.cancels);
    EXPECT_TRUE(swallowing.contentAliveAtEnd);

    // Not swallowed: the content's dialog manager turns Escape into IDCANCEL for the content, which ends
    // nothing because the content is modeless.
    FramePair plain(false);
    EXPECT_EQ(99, plain.frame.DoModal());
    EXPECT_EQ(1, plain.content.cancels);
    EXPECT_TRUE(plain.contentAliveAtEnd);
    // The owned content was destroyed with its frame, before it.
    EXPECT_EQ((std::vector<std::string>{"destroy 910", "destroy 930"}), plain.destroyed);
    EXPECT_EQ(nullptr, plain.content.m_hWnd);
    EXPECT_EQ(nullptr, plain.button.m_hWnd);
}

TEST(PreTranslateMessage, ANonKeyboardMessageWalksUpToTheFrame) {
    FramePair pair(true);
    pair.frame.onApp = [&pair](CHookDialog& f, WPARAM step, LPARAM) -> LRESULT {
        if (step == 1) {
            pair.log.clear();
            ::PostMessageW(pair.button.m_hWnd, WM_APP + 7, 0, 0);
            f.PostMessage(WM_APP, 2);
        } else {
            f.EndDialog(1);
        }
        return 0;
    };
    EXPECT_EQ(1, pair.frame.DoModal());
    ASSERT_GE(pair.log.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"button", "dialog 910", "dialog 930"}),
              std::vector<std::string>(pair.log.begin(), pair.log.begin() + 3));
}

TEST(ModalThreads, APromptOnAWorkerThreadWhileAnotherDialogIsModalOnThisThread) {
    CHookDialog mainWindow(IDD_TEST_FRAME);
    ASSERT_TRUE(mainWindow.Create(IDD_TEST_FRAME));
    MainWindowScope main(&mainWindow);

    // The overlay: modal on this thread, owned by the main window.
    CHookDialog overlay;
    std::thread worker;
    std::atomic<INT_PTR> promptResult{0};
    std::atomic<DWORD> promptThread{0};
    std::atomic<bool> promptOwnedByMain{false};
    std::atomic<bool> mainDisabledDuringPrompt{false};
    std::atomic<bool> overlayLoopRanDuringPrompt{false};
    int overlayTicks = 0;

    overlay.onInit = [&](CHookDialog& o) {
        HWND overlayWindow = o.m_hWnd;
        worker = std::thread([&, overlayWindow] {
            CHookDialog prompt;
            prompt.onInit = [&](CHookDialog& p) {
                promptThread = ::GetCurrentThreadId();
                promptOwnedByMain = ::GetWindow(p.m_hWnd, GW_OWNER) == mainWindow.m_hWnd;
                mainDisabledDuringPrompt = !::IsWindowEnabled(mainWindow.m_hWnd);
                p.PostMessage(WM_APP);
            };
            prompt.onApp = [&](CHookDialog& p, WPARAM, LPARAM) -> LRESULT {
                // The overlay's loop keeps running on its own thread while this one is modal here.
                const int before = overlayTicks;
                ::SendMessageW(overlayWindow, WM_APP, 1, 0);
                overlayLoopRanDuringPrompt = overlayTicks == before + 1;
                p.EndDialog(IDYES);
                return 0;
            };
            promptResult = prompt.DoModal();
            // Ends the overlay from this thread the way a worker does: a message sent to its window.
            ::SendMessageW(overlayWindow, WM_APP, 2, 0);
        });
    };
    overlay.onApp = [&](CHookDialog& o, WPARAM step, LPARAM) -> LRESULT {
        if (step == 1) { ++overlayTicks; }
        if (step == 2) {
            o.OnOK();  // inside a message sent from another thread: the loop must still wake up
        }
        return 0;
    };

    EXPECT_EQ(IDOK, overlay.DoModal());
    worker.join();
    EXPECT_EQ(IDYES, promptResult.load());
    EXPECT_NE(0u, promptThread.load());
    EXPECT_NE(::GetCurrentThreadId(), promptThread.load());
    EXPECT_TRUE(promptOwnedByMain);
    EXPECT_TRUE(mainDisabledDuringPrompt);
    EXPECT_TRUE(overlayLoopRanDuringPrompt);
    // The prompt found the main window disabled by the overlay and left it so; the overlay enabled it.
    EXPECT_TRUE(mainWindow.IsWindowEnabled());
    mainWindow.DestroyWindow();
}

}  // namespace
