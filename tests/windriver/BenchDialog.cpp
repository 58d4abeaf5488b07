// bench_dialog: a small dialog program that the bench's e2e tests find, measure and click, and that the
// run script shows while the application itself cannot start yet.
// Arguments: [--pos X,Y] [--topmost]. Exit code: 7 after "完成", IDCANCEL after WM_CLOSE.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "framework/GdiObjects.h"
#include "tests/windriver/BenchDialogIds.h"

namespace {

// The placement used when the command line gives none; wWinMain fills it before the dialog exists
// and Place reads it.
struct BenchOptions {
    int x = 100;
    int y = 80;
    bool topmost = false;
};

BenchOptions g_options;
CBrush g_background;

// The placement the tests check: window at --pos, 360x240; the start button at client (20,60), 100x28.
void Place(HWND dialog) {
    ::SetWindowPos(dialog, g_options.topmost ? HWND_TOPMOST : nullptr, g_options.x, g_options.y, 360, 240,
                   SWP_NOACTIVATE | (g_options.topmost ? 0 : SWP_NOZORDER));
    ::MoveWindow(::GetDlgItem(dialog, IDC_BENCH_START), 20, 60, 100, 28, TRUE);
}

// Ends the About box on OK or Cancel; without IDCANCEL here the Escape key would not close it.
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) { return TRUE; }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Runs the main dialog. Start enables the finish button, and finish ends the dialog with the code
// that becomes the program's exit code.
INT_PTR CALLBACK BenchProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Place(dialog);
            return TRUE;
        case WM_CTLCOLORDLG:
            // The colour messages are answered with the brush itself in place of TRUE. The dialog
            // does not take it over, so g_background keeps it alive.
            return reinterpret_cast<INT_PTR>(g_background.Get());
        case WM_CTLCOLORSTATIC:
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<INT_PTR>(g_background.Get());
        case WM_COMMAND:
            // Escape arrives as IDCANCEL with a zero high word, which equals BN_CLICKED, so it
            // passes this check too.
            if (HIWORD(wParam) != BN_CLICKED) { return FALSE; }
            switch (LOWORD(wParam)) {
                case IDC_BENCH_START:
                    ::SetDlgItemTextW(dialog, IDC_BENCH_LABEL, L"已开始");
                    ::EnableWindow(::GetDlgItem(dialog, IDC_BENCH_FINISH), TRUE);
                    return TRUE;
                case IDC_BENCH_FINISH:
                    ::EndDialog(dialog, BENCH_FINISH_EXIT_CODE);
                    return TRUE;
                // DialogBoxParamW returns only when the About box has ended, so the label changes
                // after it is closed and not when it opens.
                case IDC_BENCH_ABOUT:
                    ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_BENCH_ABOUT), dialog,
                                      AboutProc, 0);
                    ::SetDlgItemTextW(dialog, IDC_BENCH_LABEL, L"关于已关闭");
                    return TRUE;
                case IDC_BENCH_AGREE:
                    ::SetDlgItemTextW(dialog, IDC_BENCH_LABEL,
                                      ::IsDlgButtonChecked(dialog, IDC_BENCH_AGREE) ? L"已同意" : L"未同意");
                    return TRUE;
                case IDCANCEL:
                    ::EndDialog(dialog, IDCANCEL);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    for (int i = 1; i < __argc; ++i) {
        if (std::wcscmp(__wargv[i], L"--topmost") == 0) { g_options.topmost = true; }
        if (std::wcscmp(__wargv[i], L"--pos") == 0 && i + 1 < __argc) {
            // The value is consumed together with its option. "130,90" sets both numbers, while
            // "130" alone leaves y at its default of 80.
            std::swscanf(__wargv[++i], L"%d,%d", &g_options.x, &g_options.y);
        }
    }
    // Made before the dialog, whose first colour message already needs it.
    g_background.Reset(::CreateSolidBrush(BENCH_BACKGROUND_RGB));
    return static_cast<int>(::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_BENCH), nullptr, BenchProc, 0));
}
