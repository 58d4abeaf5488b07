// The feedback question as the main window's close button runs it: layout at 96 and 120 dpi, the drag strip,
// the record each answer sends through the feedback library and the order of the calls, and the keys that
// must not answer it.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <string>

#include "feedback/CFeedbackLibrary.h"
#include "feedbackdialog/CProblemSolvingFeedbackDlg.h"
#include "res/resource.h"
#include "tests/dialogs_agreement/AgreementProbe.h"

namespace {

using namespace agreement_test;

// The question run modally on a thread of its own with the given binding and device type.
class RunningQuestion {
public:
    RunningQuestion(CFeedbackLibrary* feedback, int deviceType)
        : m_thread([this, feedback, deviceType] {
              CProblemSolvingFeedbackDlg question;
              question.SetFeedbackLibrary(feedback);
              question.SetDeviceType(deviceType);
              question.DoModal();
          }),
          m_pair(WaitForPair(m_thread.Id(), IDC_FEEDBACK_SOLVED)) {}

    ~RunningQuestion() {
        if (!m_thread.Finished() && m_pair.frame) { ::SendMessageW(m_pair.frame, WM_CLOSE, 0, 0); }
        m_thread.Join();
    }

    const Pair& Windows() const { return m_pair; }
    HWND Item(int id) const { return ::GetDlgItem(m_pair.content, id); }
    bool Closed() { return m_thread.Join(); }
    bool StillOpen() const { return !m_thread.Finished() && ::IsWindowVisible(m_pair.frame); }

private:
    DialogThread m_thread;
    Pair m_pair;
};

// Both windows are there and the frame has the given size.
void ExpectFrameSize(const Pair& pair, LONG width, LONG height) {
    ASSERT_TRUE(pair.frame && pair.content);
    const SIZE frame = WindowSize(pair.frame);
    EXPECT_EQ(width, frame.cx);
    EXPECT_EQ(height, frame.cy);
}

class FeedbackQuestion : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CFeedbackLibrary::Instance().Load()); }
    CallRecord m_calls;
};

TEST_F(FeedbackQuestion, LayoutAtDesignSize) {
    if (ScreenDpi() > 100) { GTEST_SKIP() << "design-size layout: 96 dpi only"; }
    RunningQuestion question(&CFeedbackLibrary::Instance(), 0);
    const Pair& pair = question.Windows();
    ASSERT_NO_FATAL_FAILURE(ExpectFrameSize(pair, 410, 479));
    EXPECT_EQ(CRect(5, 4, 405, 472), RectIn(pair.content, pair.frame));
    wchar_t title[64] = {};
    ::GetWindowTextW(pair.frame, title, 64);
    EXPECT_STREQ(L"rezazazu", title);

    EXPECT_EQ(CRect(67, 154, 333, 214), RectIn(question.Item(IDC_FEEDBACK_SOLVED), pair.content));
    EXPECT_EQ(CRect(67, 254, 333, 314), RectIn(question.Item(IDC_FEEDBACK_UNSOLVED), pair.content));
    EXPECT_EQ(CRect(67, 354, 333, 414), RectIn(question.Item(IDC_FEEDBACK_OTHER), pair.content));
    for (int id : {IDC_FEEDBACK_SOLVED, IDC_FEEDBACK_UNSOLVED, IDC_FEEDBACK_OTHER}) {
        EXPECT_TRUE(::IsWindowVisible(question.Item(id))) << id;
    }
    EXPECT_EQ(CRect(382, 6, 394, 18), RectIn(question.Item(IDC_FEEDBACK_CLOSE), pair.content));
    EXPECT_FALSE(::IsWindowVisible(question.Item(IDC_FEEDBACK_CLOSE)));

    // The drag strip: the top 30 pixels over the whole width.
    EXPECT_EQ(HTCAPTION, HitTestAt(pair.content, POINT{399, 29}));
    EXPECT_NE(HTCAPTION, HitTestAt(pair.content, POINT{0, 30}));
}

TEST_F(FeedbackQuestion, ScaledLayoutAt120Dpi) {
    if (ScreenDpi() != 120) { GTEST_SKIP() << "120 dpi only"; }
    RunningQuestion question(&CFeedbackLibrary::Instance(), 0);
    const Pair& pair = question.Windows();
    ASSERT_NO_FATAL_FAILURE(ExpectFrameSize(pair, 492, 574));
    // Laid out on the 479x560 page it was created as (the hidden close button keeps that page's right edge);
    // the frame's placement then brings the page to its follow inset.
    EXPECT_EQ(CRect(457, 7, 471, 21), RectIn(question.Item(IDC_FEEDBACK_CLOSE), pair.content));
    EXPECT_EQ(CRect(6, 4, 486, 566), RectIn(pair.content, pair.frame));

    EXPECT_EQ(CRect(80, 184, 399, 256), RectIn(question.Item(IDC_FEEDBACK_SOLVED), pair.content));
    EXPECT_EQ(CRect(81, 304, 400, 376), RectIn(question.Item(IDC_FEEDBACK_UNSOLVED), pair.content));
    EXPECT_EQ(CRect(81, 424, 400, 496), RectIn(question.Item(IDC_FEEDBACK_OTHER), pair.content));

    EXPECT_EQ(HTCAPTION, HitTestAt(pair.content, POINT{479, 35}));
    EXPECT_NE(HTCAPTION, HitTestAt(pair.content, POINT{0, 36}));
}

TEST_F(FeedbackQuestion, EachAnswerSendsOneRecordThenCloses) {
    const std::wstring identity = L"10027|1.6.22.1104";
    const std::wstring question = L"FeedbackQuestion|" + identity;
    struct Case {
        int button;
        int deviceType;
        int answerKind;
        const wchar_t* deviceText;
        bool asks;
    } cases[] = {
        {IDC_FEEDBACK_SOLVED, 0, 1, L"1", false},
        {IDC_FEEDBACK_UNSOLVED, 1, 2, L"2", true},
        {IDC_FEEDBACK_OTHER, 2, 3, L"3", true},
        {IDC_FEEDBACK_CLOSE, -1, 3, L"0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        CallRecord calls;
        const auto before = static_cast<long long>(std::time(nullptr));
        RunningQuestion running(&CFeedbackLibrary::Instance(), c.deviceType);
        ASSERT_TRUE(running.Windows().frame);
        if (::IsWindowVisible(running.Item(c.button))) {
            PostClick(running.Item(c.button));
        } else {
            // The hidden close button cannot be clicked by a user; its command still answers.
            ::PostMessageW(running.Windows().content, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                           reinterpret_cast<LPARAM>(running.Item(c.button)));
        }
        ASSERT_TRUE(running.Closed());
        const auto after = static_cast<long long>(std::time(nullptr));

        const auto lines = calls.Lines();
        ASSERT_EQ(c.asks ? 2u : 1u, lines.size());
        const std::wstring prefix =
            L"CustomerFeedbackEx|" + identity + L"|" + std::to_wstring(c.answerKind) + L"|";
        ASSERT_EQ(prefix, lines[0].substr(0, prefix.size()));
        const std::wstring rest = lines[0].substr(prefix.size());
        const size_t bar = rest.find(L'|');
        ASSERT_NE(std::wstring::npos, bar);
        const long long sent = std::stoll(rest.substr(0, bar));
        EXPECT_LE(before, sent);
        EXPECT_GE(after, sent);
        EXPECT_EQ(c.deviceText, rest.substr(bar + 1));
        if (c.asks) { EXPECT_EQ(question, lines[1]); }
    }
}

TEST_F(FeedbackQuestion, WithoutBindingAnAnswerOnlyCloses) {
    RunningQuestion question(nullptr, 1);
    ASSERT_TRUE(question.Windows().frame);
    PostClick(question.Item(IDC_FEEDBACK_UNSOLVED));
    EXPECT_TRUE(question.Closed());
    EXPECT_TRUE(m_calls.Lines().empty());
}

TEST_F(FeedbackQuestion, EscapeAndEnterDoNothing) {
    RunningQuestion question(&CFeedbackLibrary::Instance(), 0);
    const Pair& pair = question.Windows();
    ASSERT_TRUE(pair.frame);
    const HWND unsolved = question.Item(IDC_FEEDBACK_UNSOLVED);
    // The Unsolved button takes the focus as the default button would: a key that reached the dialog manager
    // now would press it, or cancel the frame.
    ::PostMessageW(pair.content, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(unsolved), TRUE);
    // Enter at the focused button itself presses it, as a keyboard user expects (PromptTest covers that).
    for (HWND target : {unsolved, pair.content, pair.frame}) {
        if (target != unsolved) {
            ::PostMessageW(target, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            ::PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC01C0001);
        }
        ::PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    }
    // Posted messages arrive in order: the Solved press is the first and only answer.
    PostClick(question.Item(IDC_FEEDBACK_SOLVED));
    ASSERT_TRUE(question.Closed());
    const auto lines = m_calls.Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find(L"CustomerFeedbackEx|10027|1.6.22.1104|1|"));
}

}  // namespace
