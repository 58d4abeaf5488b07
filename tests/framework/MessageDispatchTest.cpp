// Message maps, default processing, control binding, owner-draw reflection and teardown.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/framework/TestDialogs.h"

namespace {

class CBaseDlg : public CDialog {
public:
    CBaseDlg() : CDialog(IDD_TEST_MODAL) {}
    std::vector<std::string> log;

protected:
    LRESULT OnOne(WPARAM, LPARAM) {
        log.push_back("base1");
        return 1;
    }
    LRESULT OnTwo(WPARAM, LPARAM) {
        log.push_back("base2");
        return 2;
    }
    void OnTimer(UINT_PTR id) { log.push_back("baseTimer" + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CBaseDlg, CDialog)
    ON_MESSAGE(WM_APP + 1, &CBaseDlg::OnOne)
    ON_MESSAGE(WM_APP + 2, &CBaseDlg::OnTwo)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

class CDerivedDlg : public CBaseDlg {
public:
    CRecordingButton m_drawn;
    CRecordingButton m_plain;
    int dataExchanges = 0;

    void DoDataExchange(CDataExchange* dx) override {
        ++dataExchanges;
        CBaseDlg::DoDataExchange(dx);
        DDX_Control(dx, IDC_TEST_DRAWN, m_drawn);
        DDX_Control(dx, IDC_TEST_PLAIN, m_plain);
    }

protected:
    LRESULT OnTwoDerived(WPARAM, LPARAM) {
        log.push_back("derived2");
        return 22;
    }
    LRESULT OnThree(WPARAM, LPARAM) {
        log.push_back("derived3");
        return 3;
    }
    LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failure"); }
    // A handler that sends its own window another message before it asks for the default processing:
    // Default() must still process WM_SETTEXT.
    LRESULT OnSetText(WPARAM, LPARAM) {
        SendMessage(WM_GETTEXTLENGTH);
        log.push_back("settext");
        return Default();
    }
    void OnBnClickedPlain() { log.push_back("clicked"); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CDerivedDlg, CBaseDlg)
    ON_MESSAGE(WM_APP + 2, &CDerivedDlg::OnTwoDerived)
    ON_MESSAGE(WM_APP + 3, &CDerivedDlg::OnThree)
    ON_MESSAGE(WM_APP + 9, &CDerivedDlg::OnThrow)
    ON_MESSAGE(WM_SETTEXT, &CDerivedDlg::OnSetText)
    ON_BN_CLICKED(IDC_TEST_PLAIN, &CDerivedDlg::OnBnClickedPlain)
END_MESSAGE_MAP()
// clang-format on

TEST(MessageMap, DerivedEntriesFirstThenBaseThenDefaultProcessing) {
    CDerivedDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_MODAL));

    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT result;
        std::vector<std::string> log;
    } cases[] = {
        {WM_APP + 1, 0, 1, {"base1"}},      // only the base maps it
        {WM_APP + 2, 0, 22, {"derived2"}},  // both map it: the derived entry wins, the base never runs
        {WM_APP + 3, 0, 3, {"derived3"}},   // only the derived class maps it
        {WM_APP + 4, 0, 0, {}},             // nobody: the dialog manager's default
        {WM_TIMER, 7, 0, {"baseTimer7"}},   // a standard handler of the base
        {WM_APP + 9, 0, 0, {}},             // a throwing handler: stopped at the window procedure
    };
    for (const Case& c : cases) {
        dlg.log.clear();
        EXPECT_EQ(c.result, dlg.SendMessage(c.message, c.wParam, 0)) << std::hex << c.message;
        EXPECT_EQ(c.log, dlg.log) << std::hex << c.message;
    }

    dlg.log.clear();
    dlg.SetWindowText(L"hello");
    EXPECT_EQ(std::vector<std::string>{"settext"}, dlg.log);
    EXPECT_EQ(L"hello", dlg.GetWindowText());

    dlg.log.clear();
    ::SendMessageW(dlg.GetDlgItem(IDC_TEST_PLAIN), BM_CLICK, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"clicked"}, dlg.log);
    dlg.DestroyWindow();
}

TEST(MessageMap, DialogManagerDefaultsStillWork) {
    // The template font and the default button are kept by the dialog manager behind our procedure.
    CDerivedDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_MODAL));
    EXPECT_NE(nullptr, dlg.GetFont());
    dlg.SendMessage(DM_SETDEFID, IDC_TEST_PLAIN);
    const LRESULT defId = dlg.SendMessage(DM_GETDEFID);
    EXPECT_EQ(IDC_TEST_PLAIN, LOWORD(defId));
    EXPECT_EQ(DC_HASDEFID, HIWORD(defId));
    dlg.DestroyWindow();
}

TEST(ControlBinding, BoundControlGetsItsOwnMessagesAndOwnerDrawRequests) {
    CDerivedDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_MODAL));
    HWND drawn = dlg.GetDlgItem(IDC_TEST_DRAWN);
    HWND plain = dlg.GetDlgItem(IDC_TEST_PLAIN);

    EXPECT_EQ(drawn, dlg.m_drawn.m_hWnd);
    EXPECT_EQ(&dlg.m_drawn, CWnd::FromHandlePermanent(drawn));
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
    // PreSubclassWindow ran with the object already bound and the original procedure still in place.
    EXPECT_TRUE(dlg.m_drawn.boundBeforeHook);
    EXPECT_NE(0, dlg.m_drawn.procAtPreSubclass);
    EXPECT_NE(dlg.m_drawn.procAtPreSubclass, ::GetWindowLongPtrW(drawn, GWLP_WNDPROC));

    // Messages of the control reach the control's object, not the dialog's.
    EXPECT_EQ(77, ::SendMessageW(plain, WM_APP, 0, 0));
    EXPECT_EQ(1, dlg.m_plain.appMessages);
    EXPECT_EQ(0, dlg.m_drawn.appMessages);
    ::SendMessageW(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(1, dlg.m_plain.buttonDowns);

    // WM_DRAWITEM goes to the dialog and comes back to the button's DrawItem.
    dlg.ShowWindow(SW_SHOWNA);
    ::InvalidateRect(drawn, nullptr, TRUE);
    ::UpdateWindow(drawn);
    EXPECT_GE(dlg.m_drawn.draws, 1);
    EXPECT_EQ(static_cast<UINT>(IDC_TEST_DRAWN), dlg.m_drawn.drawnId);
    EXPECT_EQ(0, dlg.m_plain.draws);

    // Binding twice changes nothing.
    CDataExchange dx(&dlg);
    dlg.DoDataExchange(&dx);
    EXPECT_EQ(2, dlg.dataExchanges);
    EXPECT_EQ(&dlg.m_drawn, CWnd::FromHandlePermanent(drawn));
    EXPECT_FALSE(dlg.m_plain.SubclassWindow(drawn));

    // Teardown: when the dialog goes, its controls are unbound before PostNcDestroy runs.
    dlg.DestroyWindow();
    EXPECT_FALSE(::IsWindow(drawn));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    for (CRecordingButton* button : {&dlg.m_drawn, &dlg.m_plain}) {
        EXPECT_TRUE(button->postNcDestroyRan);
        EXPECT_EQ(nullptr, button->hwndAtPostNcDestroy);
        EXPECT_EQ(nullptr, button->m_hWnd);
    }
}

WNDPROC s_chained = nullptr;
LRESULT CALLBACK LaterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(s_chained, hwnd, message, wParam, lParam);
}

TEST(ControlBinding, ObjectDestroyedBeforeItsWindowGivesTheWindowBack) {
    CHookDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_MODAL));
    HWND plain = dlg.GetDlgItem(IDC_TEST_PLAIN);
    const LONG_PTR original = ::GetWindowLongPtrW(plain, GWLP_WNDPROC);
    {
        CRecordingButton button;
        ASSERT_TRUE(button.SubclassWindow(plain));
        EXPECT_EQ(77, ::SendMessageW(plain, WM_APP, 0, 0));
    }
    EXPECT_EQ(original, ::GetWindowLongPtrW(plain, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(plain));
    EXPECT_EQ(0, ::SendMessageW(plain, WM_APP, 0, 0));

    // Someone subclassed the control after us: our procedure stays in its chain and must keep passing the
    // button's own messages on to the button after our object is gone.
    {
        CRecordingButton button;
        ASSERT_TRUE(button.SubclassWindow(plain));
        s_chained = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(plain, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclass)));
    }
    ::SendMessageW(plain, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(::SendMessageW(plain, BM_GETSTATE, 0, 0) & BST_PUSHED)
        << "the button's own procedure answered";
    dlg.DestroyWindow();
}

TEST(ModelessDialog, IsAPopupOwnedByItsParentAndCannotBeEnded) {
    CHookDialog frame(IDD_TEST_FRAME);
    ASSERT_TRUE(frame.Create(IDD_TEST_FRAME));
    CHookDialog content(IDD_TEST_CONTENT);
    ASSERT_TRUE(content.Create(IDD_TEST_CONTENT, &frame));

    EXPECT_EQ(frame.m_hWnd, ::GetWindow(content.m_hWnd, GW_OWNER));
    EXPECT_EQ(frame.m_hWnd, content.GetParent());
    EXPECT_EQ(&frame, content.GetParentWnd());
    EXPECT_FALSE(content.GetStyle() & WS_CHILD);
    EXPECT_FALSE(content.IsWindowVisible());
    EXPECT_FALSE(content.IsModal());

    // Neither EndDialog nor the keys' commands nor WM_CLOSE make a modeless dialog go away.
    content.EndDialog(IDOK);
    content.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    content.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    content.SendMessage(WM_CLOSE);
    EXPECT_TRUE(content.IsWindow());
    EXPECT_EQ(2, content.cancels);

    // Owned windows go before their owner.
    HWND contentWindow = content.m_hWnd;
    frame.DestroyWindow();
    EXPECT_FALSE(::IsWindow(contentWindow));
    EXPECT_EQ(nullptr, content.m_hWnd);
}

}  // namespace
