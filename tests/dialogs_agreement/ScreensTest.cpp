// Pictures of the agreement page and of the feedback question for the documentation, named after the screen's
// dpi. Runs only when RZ_SCREENS_DIR names the folder to write them to (see tools/screens.sh); a compositor
// on the display keeps the shadows' alpha. With RZ_SCREENS_TEXTS set, each picture gets a list of the texts
// its controls draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/CUsageArgeementsDlg.h"
#include "feedback/CFeedbackLibrary.h"
#include "feedbackdialog/CProblemSolvingFeedbackDlg.h"
#include "framework/GdiObjects.h"
#include "res/resource.h"
#include "tests/dialogs_agreement/AgreementProbe.h"
#include "tests/support/Screenshots.h"

namespace {

using namespace agreement_test;

using test_support::DpiPictureSuffix;
using test_support::SaveScreenshot;
using test_support::ScreensDir;

// Long enough for the first paint of every control to have reached the screen.
constexpr DWORD kSettleMs = 1500;

// A light desktop behind the dialog, as a user's screen would show around it.
class Backdrop {
public:
    Backdrop()
        : m_window(test_support::CreateBackdrop(
              L"rz.agreement.backdrop", m_brush,
              {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)})) {}
    ~Backdrop() { ::DestroyWindow(m_window); }
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

private:
    CBrush m_brush{::CreateSolidBrush(RGB(233, 237, 243))};
    HWND m_window = nullptr;
};

// Runs `show` on a dialog thread over the backdrop, photographs the pair that holds `itemId` as
// <name>-<dpi>.png, then closes it.
void Photograph(const std::wstring& name, int itemId, const std::function<void()>& show) {
    DialogThread ui([&] {
        Backdrop backdrop;
        show();
    });
    const Pair pair = WaitForPair(ui.Id(), itemId);
    ASSERT_TRUE(pair.frame) << "no window for " << std::string(name.begin(), name.end());
    EXPECT_EQ(SaveScreenshot(pair.frame, pair.content, name + DpiPictureSuffix(), kSettleMs), "");
    ::SendMessageW(pair.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ui.Join());
}

TEST(Screens, AgreementAndFeedbackQuestion) {
    if (ScreensDir().empty()) { GTEST_SKIP() << "RZ_SCREENS_DIR is not set"; }
    ScopedEnv address(L"RZ_FEEDBACK_INFO_1", L"https://agreement.example.com/terms");
    Photograph(L"agreement", IDC_AGREEMENT_START, [] {
        CUsageArgeementsDlg agreement;
        agreement.DoModal();
    });
    ReleaseFeedbackInfo();

    ASSERT_TRUE(CFeedbackLibrary::Instance().Load());
    Photograph(L"feedback-question", IDC_FEEDBACK_SOLVED, [] {
        CProblemSolvingFeedbackDlg question;
        question.SetFeedbackLibrary(&CFeedbackLibrary::Instance());
        question.DoModal();
    });
}

}  // namespace
