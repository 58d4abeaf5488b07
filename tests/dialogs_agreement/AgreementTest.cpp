// The usage agreement as start-up runs it and its user meets it: placement and layout at 96 and 120 dpi, the
// agree box arming the start button, the results, the drag strip, and the link to the agreement address.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "controls/CDrawTextStatic.h"
#include "feedback/CFeedbackLibrary.h"
#include "dialogs/CUsageArgeementsDlg.h"
#include "framework/GdiObjects.h"
#include "res/resource.h"
#include "tests/dialogs_agreement/AgreementProbe.h"
#include "tests/dialogs_agreement/ChildParts.h"
#include "tests/support/DesktopShell.h"
#include "tools/windriver/WindowFinder.h"

namespace {

using namespace agreement_test;

const std::wstring kAgreementAddress = L"https://agreement.example.com/terms?tool=10027";

// The agreement run modally on a thread of its own, as start-up runs it on the program's main thread.
class RunningAgreement {
public:
    RunningAgreement()
        : m_address(L"RZ_FEEDBACK_INFO_1", kAgreementAddress),
          m_thread([this] {
              CUsageArgeementsDlg agreement;
              m_result = agreement.DoModal();
          }),
          m_pair(WaitForPair(m_thread.Id(), IDC_AGREEMENT_START)) {}

    ~RunningAgreement() {
        if (!m_thread.Finished() && m_pair.frame) { ::SendMessageW(m_pair.frame, WM_CLOSE, 0, 0); }
        m_thread.Join();
        // Start-up leaves the record to the main window; here each run made its own.
        ReleaseFeedbackInfo();
    }

    const Pair& Windows() const { return m_pair; }
    HWND Item(int id) const { return ::GetDlgItem(m_pair.content, id); }
    // The DoModal result once the agreement has closed, else -100.
    INT_PTR Result() {
        if (!m_thread.Join()) { return -100; }
        return m_result.load();
    }

private:
    ScopedEnv m_address;
    std::atomic<INT_PTR> m_result{-1};
    DialogThread m_thread;
    Pair m_pair;
};

// The agreement caption measured the way a user's screen shows it: in the frame window's font.
int CaptionSteps(HWND frame, HWND content) {
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(frame, WM_GETFONT, 0, 0));
    CClientDC dc(content);
    CSelectObject selected(dc, font);
    const std::wstring caption = L"同意《Corvane服务工具使用许可协议》";
    SIZE size{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    return size.cx / 14;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

TEST(Agreement, OpensCentredOnTheScreenTickedWithStartEnabled) {
    if (ScreenDpi() > 100) { GTEST_SKIP() << "design-size layout: 96 dpi only"; }
    RunningAgreement agreement;
    const Pair& pair = agreement.Windows();
    ASSERT_TRUE(pair.frame && pair.content);

    // The content's first move pulled the frame around it: the computed rectangle centred on the screen.
    CRect frame;
    ::GetWindowRect(pair.frame, &frame);
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(CRect(cx / 2 - 305, cy / 2 - 230, cx / 2 - 305 + 610, cy / 2 - 230 + 461), frame);
    EXPECT_EQ(CRect(5, 4, 605, 454), RectIn(pair.content, pair.frame));
    EXPECT_EQ(L"rezazazu", TextOf(pair.frame));

    EXPECT_EQ(CRect(564, 0, 590, 34), RectIn(agreement.Item(IDC_AGREEMENT_CLOSE), pair.content));
    EXPECT_EQ(CRect(170, 275, 430, 344), RectIn(agreement.Item(IDC_AGREEMENT_START), pair.content));
    EXPECT_TRUE(::IsWindowEnabled(agreement.Item(IDC_AGREEMENT_START)));
    EXPECT_EQ(BST_CHECKED, ::SendMessageW(agreement.Item(IDC_AGREEMENT_CHECK), BM_GETCHECK, 0, 0));

    // One row 25 pixels above the page's bottom edge and 20 high; widths in caption steps of 2 and 14 pixels.
    const int steps = CaptionSteps(pair.frame, pair.content);
    ASSERT_GT(steps, 0);
    const CRect agree = RectIn(agreement.Item(IDC_AGREEMENT_CHECK), pair.content);
    const CRect link = RectIn(agreement.Item(IDC_AGREEMENT_LINK), pair.content);
    EXPECT_EQ(CRect(8, 425, 8 + 16 + 2 * steps + 2, 445), agree);
    EXPECT_EQ(CRect(agree.right + 6, 425, agree.right + 6 + 14 * steps, 445), link);
    EXPECT_EQ(L"同意", TextOf(agreement.Item(IDC_AGREEMENT_CHECK)));
    EXPECT_EQ(L"《Corvane服务工具使用许可协议》", TextOf(agreement.Item(IDC_AGREEMENT_LINK)));
    auto* linkStatic =
        dynamic_cast<CDrawTextStatic*>(CWnd::FromHandlePermanent(agreement.Item(IDC_AGREEMENT_LINK)));
    ASSERT_NE(nullptr, linkStatic);
    EXPECT_EQ(RGB(92, 92, 255), linkStatic->GetNormalColor());
}

TEST(Agreement, ScaledLayoutAt120Dpi) {
    if (ScreenDpi() != 120) { GTEST_SKIP() << "120 dpi only"; }
    RunningAgreement agreement;
    const Pair& pair = agreement.Windows();
    ASSERT_TRUE(pair.frame && pair.content);
    // The page is created 719x539 and keeps that size: the frame follows it, never the other way round.
    CRect content;
    ::GetWindowRect(pair.content, &content);
    EXPECT_EQ(719, content.Width());
    EXPECT_EQ(539, content.Height());
    EXPECT_EQ(CRect(6, 4, 725, 543), RectIn(pair.content, pair.frame));

    EXPECT_EQ(CRect(204, 330, 516, 412), RectIn(agreement.Item(IDC_AGREEMENT_START), pair.content));
    EXPECT_EQ(CRect(676, 0, 707, 40), RectIn(agreement.Item(IDC_AGREEMENT_CLOSE), pair.content));
    const int steps = CaptionSteps(pair.frame, pair.content);
    const CRect agree = RectIn(agreement.Item(IDC_AGREEMENT_CHECK), pair.content);
    EXPECT_EQ(CRect(9, 508, static_cast<int>(9 + 1.2f * 16.0 + 2 * steps + 2), 532), agree);
    EXPECT_EQ(CRect(agree.right + 6, 508, agree.right + 6 + 14 * steps, 532),
              RectIn(agreement.Item(IDC_AGREEMENT_LINK), pair.content));
}

TEST(Agreement, AgreeBoxArmsTheStartButton) {
    RunningAgreement agreement;
    ASSERT_TRUE(agreement.Windows().frame);
    const HWND box = agreement.Item(IDC_AGREEMENT_CHECK);
    const HWND start = agreement.Item(IDC_AGREEMENT_START);
    CRect client;
    ::GetClientRect(start, &client);
    const SIZE size{client.Width(), client.Height()};
    const auto normal = PicturePixels(IDB_AGREEMENT_START, size);
    const auto grey = PicturePixels(IDB_AGREEMENT_START + 3, size);
    ASSERT_NE(normal, grey);
    EXPECT_EQ(normal, DrawnPicture(start));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        PostClick(box);
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindowEnabled(start); }));
        EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(box, BM_GETCHECK, 0, 0));
        EXPECT_EQ(grey, DrawnPicture(start));

        PostClick(box);
        EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(start) != FALSE; }));
        EXPECT_EQ(BST_CHECKED, ::SendMessageW(box, BM_GETCHECK, 0, 0));
        EXPECT_EQ(normal, DrawnPicture(start));
    }
    PostClick(start);
    EXPECT_EQ(IDOK, agreement.Result());
}

TEST(Agreement, StartAcceptsCloseAndWmCloseRefuse) {
    enum class Action { ClickStart, ClickClose, SendClose, SendStartMessage };
    struct Case {
        const char* what;
        Action action;
        INT_PTR expected;
    } cases[] = {
        {"start button", Action::ClickStart, IDOK},
        {"close button", Action::ClickClose, IDCANCEL},
        {"WM_CLOSE", Action::SendClose, IDCANCEL},
        {"WM_AGREEMENT_START", Action::SendStartMessage, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningAgreement agreement;
        const HWND frame = agreement.Windows().frame;
        ASSERT_TRUE(frame);
        switch (c.action) {
            case Action::ClickStart:
                PostClick(agreement.Item(IDC_AGREEMENT_START));
                break;
            case Action::ClickClose:
                PostClick(agreement.Item(IDC_AGREEMENT_CLOSE));
                break;
            case Action::SendClose:
                ::SendMessageW(frame, WM_CLOSE, 0, 0);
                break;
            case Action::SendStartMessage:
                EXPECT_EQ(1, ::SendMessageW(frame, WM_AGREEMENT_START, 0, 0));
                break;
        }
        EXPECT_EQ(c.expected, agreement.Result());
    }
}

TEST(Agreement, DragStripIsTheTopBandLeftOfTheCloseButton) {
    RunningAgreement agreement;
    const HWND content = agreement.Windows().content;
    ASSERT_TRUE(content);
    CRect client;
    ::GetClientRect(content, &client);
    struct Case {
        POINT point;
        bool drags;
    } cases[] = {
        {{0, 0}, true},
        {{client.right - 87, 49}, true},
        {{client.right - 86, 10}, false},  // the close button's corner
        {{10, 50}, false},
        {{client.right / 2, client.bottom / 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.drags, HitTestAt(content, c.point) == HTCAPTION) << c.point.x << "," << c.point.y;
    }
}

// Web addresses open in a stand-in browser: this test program, registered for https in this test's own prefix
// (Wine's shell reads the machine's class registrations), with the previous handler put back afterwards.
class AddressHandler {
public:
    AddressHandler() : m_record(L"RZ_ADDRESS_RECORD", RecordPath()) {
        ::DeleteFileW(RecordPath().c_str());
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              nullptr, &m_key, nullptr) != ERROR_SUCCESS) {
            m_key = nullptr;
            return;
        }
        wchar_t previous[1024] = {};
        DWORD bytes = sizeof(previous) - sizeof(wchar_t);
        m_hadPrevious = ::RegQueryValueExW(m_key, nullptr, nullptr, nullptr,
                                           reinterpret_cast<BYTE*>(previous), &bytes) == ERROR_SUCCESS;
        m_previous = previous;
        Set(L"\"" + ExePath() + L"\" " + kRecordAddress + L" \"" + RecordPath() + L"\" \"%1\"");
    }
    ~AddressHandler() {
        if (m_key) {
            if (m_hadPrevious) {
                Set(m_previous);
            } else {
                ::RegDeleteValueW(m_key, nullptr);
            }
            ::RegCloseKey(m_key);
        }
        ::DeleteFileW(RecordPath().c_str());
    }
    AddressHandler(const AddressHandler&) = delete;
    AddressHandler& operator=(const AddressHandler&) = delete;

    // The addresses opened so far, once every stand-in browser started until now has finished. The desktop
    // shell starts them on its own time: at least `atLeast` are waited for first.
    std::vector<std::wstring> Opened(size_t atLeast = 0) const {
        WaitUntil([&] { return ReadLines(RecordPath()).size() >= atLeast; });
        WaitUntil([] {
            for (DWORD pid : windriver::WindowFinder::ProcessesNamed(ExeName())) {
                if (pid != ::GetCurrentProcessId()) { return false; }
            }
            return true;
        });
        return ReadLines(RecordPath());
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Classes\\https\\shell\\open\\command";
    static std::wstring RecordPath() { return ExeFolder() + L"\\opened-addresses.txt"; }
    static std::wstring ExeName() {
        const std::wstring path = ExePath();
        return path.substr(path.find_last_of(L'\\') + 1);
    }
    void Set(const std::wstring& command) {
        ::RegSetValueExW(m_key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                         static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }

    ScopedEnv m_record;
    HKEY m_key = nullptr;
    bool m_hadPrevious = false;
    std::wstring m_previous;
};

TEST(Agreement, ClickInsideTheLinkOpensTheAgreementAddress) {
    ASSERT_TRUE(test_support::WaitForDesktopShell()) << "the prefix's desktop shell never answered";
    AddressHandler handler;
    RunningAgreement agreement;
    const HWND content = agreement.Windows().content;
    ASSERT_TRUE(content);
    const CRect link = RectIn(agreement.Item(IDC_AGREEMENT_LINK), content);
    struct Click {
        POINT point;
        bool opens;
    } clicks[] = {
        // clang-format off
        {{link.left, link.top}, true},
        {{link.right - 1, link.bottom - 1}, true},
        {{link.left - 1, link.top + 5}, false},
        {{link.right, link.top + 5}, false},
        {{link.left + 5, link.top - 1}, false},
        {{300, 200}, false},
        // clang-format on
    };
    int expected = 0;
    for (const Click& click : clicks) {
        // Sent, so that the shell has started whatever it starts when the call returns.
        ::SendMessageW(content, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.point.x, click.point.y));
        ::SendMessageW(content, WM_LBUTTONUP, 0, MAKELPARAM(click.point.x, click.point.y));
        if (click.opens) { ++expected; }
    }
    EXPECT_EQ(std::vector<std::wstring>(expected, kAgreementAddress), handler.Opened(expected));
}

}  // namespace
