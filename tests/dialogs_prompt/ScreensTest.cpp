// Pictures of the prompt kinds and of the overlay for the documentation, named after the screen's dpi. Runs
// only when RZ_SCREENS_DIR names the folder to write them to (see tools/screens.sh); a compositor on the
// display keeps the shadows' alpha. With RZ_SCREENS_TEXTS set, each picture gets a list of the texts its
// controls draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/CDialogPresenter.h"
#include "dialogs/PageOpening.h"
#include "frame/FrameGeometry.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/GdiObjects.h"
#include "repair/CProgressState.h"
#include "repair/RepairTexts.h"
#include "res/resource.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace dialogs_test;

using test_support::DpiPictureSuffix;
using test_support::SaveScreenshot;
using test_support::ScreenDpi;
using test_support::ScreensDir;

// Long enough for the status line's refresh thread to have shown its text.
constexpr DWORD kSettleMs = 1600;

// A light, plain main window behind the dialogs, registered as the application's main window so that the
// dialogs are centred over it as they are over the program's main window.
HWND CreateBackdrop() {
    static CBrush brush(::CreateSolidBrush(RGB(233, 237, 243)));
    return test_support::CreateBackdrop(L"rz.screens.backdrop", brush, {300, 250, 300 + 560, 250 + 420});
}

// Runs `show` on a dialog thread over the backdrop, photographs the pair holding `itemId`, then closes it.
// `statusText` is what the overlay's status line draws from the progress state (its window text is not that).
void Photograph(const std::wstring& file, int itemId, const std::function<void()>& show,
                const std::function<void(const Pair&)>& close, const std::wstring& statusText = {}) {
    CWnd backdrop;
    DialogThread ui([&] {
        backdrop.SubclassWindow(CreateBackdrop());
        AfxGetApp()->m_pMainWnd = &backdrop;
        show();
        AfxGetApp()->m_pMainWnd = nullptr;
        ::DestroyWindow(backdrop.m_hWnd);
    });
    const Pair pair = WaitForPair(ui.Id(), itemId);
    ASSERT_TRUE(pair.frame) << "no window for " << std::string(file.begin(), file.end());
    EXPECT_EQ(SaveScreenshot(pair.frame, pair.content, file, kSettleMs,
                             [&](windriver::DrawnText& text) {
                                 if (text.id == IDC_OVERLAY_STATUS) { text.text = statusText; }
                             }),
              "");
    close(pair);
    EXPECT_TRUE(ui.Join());
}

TEST(Screens, PromptKindsAndOverlay) {
    if (ScreensDir().empty()) { GTEST_SKIP() << "RZ_SCREENS_DIR is not set"; }
    struct PromptShot {
        int kind;
        const wchar_t* text;
    } prompts[] = {
        {1, L"检测到当前工具有新的版本，请在Quillstone客户端下载最新版本使用。"},
        {2, L"检测到当前工具有新的版本，是否现在下载最新版本使用？"},
        {3, repair_text::kSucceededPrompt.data()},
        {4, L"请连接网络，否则无法完成联网修复。是否仅完成本地修复？"},
    };
    for (const PromptShot& shot : prompts) {
        CDialogPresenter presenter;
        Photograph(
            L"prompt-kind" + std::to_wstring(shot.kind) + DpiPictureSuffix(), IDC_PROMPT_OK,
            [&] { presenter.ShowPrompt(1.0f, shot.text, shot.kind); },
            [](const Pair& pair) { ::SendMessageW(pair.frame, WM_CLOSE, 0, 0); });
    }

    // What the user is given when no page opens, at the factor the program gives it at this dpi: the
    // longest address the tool itself opens, the feedback page with its query.
    {
        CDialogPresenter presenter;
        const std::wstring text =
            UnopenedPageText(L"https://feedback.example.com/ask?tool=10027&version=1.6.22.1104");
        const float scale = FrameGeometry::ScaleFromLogPixels(ScreenDpi());
        Photograph(
            L"prompt-page-address" + DpiPictureSuffix(), IDC_PROMPT_OK,
            [&] { presenter.ShowPrompt(scale, text, 3); },
            [](const Pair& pair) { ::SendMessageW(pair.frame, WM_CLOSE, 0, 0); });
    }

    for (int percent : {0, 50, 100}) {
        CProgressState progress;
        progress.SetPercent(percent);
        progress.SetProgressText(std::to_wstring(percent) + L"%");
        const std::wstring status(percent == 0 ? repair_text::kLocalStatus : repair_text::kOnlineStatus);
        progress.SetStatusText(status);
        CDialogPresenter presenter(progress);
        std::unique_ptr<IExecuteOverlay> overlay = presenter.CreateOverlay();
        Photograph(
            L"overlay-" + std::to_wstring(percent) + DpiPictureSuffix(), IDC_OVERLAY_STATUS,
            [&] { overlay->RunOverlay(); }, [&](const Pair&) { overlay->CloseOverlay(); }, status);
    }
}

}  // namespace
