// bare_dialog: the floor of the start-up and memory figures. A modal dialog from an in-memory template with
// one static text and one button, same runtime and link options as the tool, nothing else: what any dialog
// program of ours costs before it does anything of its own.
// With "--fonts" it also draws, once and off-screen, text in the faces the tool's windows draw (the dialog
// font and "宋体", the overlay's percentage), so that the font engine's share of the memory, which Wine
// keeps in every process, is counted on both sides of the comparison.
// With "--thread" it also shows, from a second thread that lives on, a small dialog with Chinese text, as the
// tool shows its prompts from its monitor thread: under Wine a thread's first window gives it an X connection
// and input method of its own, and that thread's Linux-side allocations (fonts realised again, paint
// buffers) a malloc arena of their own, which the floor of a whole run counts too.
#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "libs/common/StartupMark.h"

namespace {

// Appends a WORD-aligned item to a dialog template.
void Align(std::vector<BYTE>& bytes, size_t to) {
    while (bytes.size() % to != 0) { bytes.push_back(0); }
}
void Put(std::vector<BYTE>& bytes, const void* data, size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), p, p + size);
}
void PutWord(std::vector<BYTE>& bytes, WORD value) { Put(bytes, &value, sizeof value); }
void PutText(std::vector<BYTE>& bytes, const wchar_t* text) { Put(bytes, text, (wcslen(text) + 1) * 2); }

void AddItem(std::vector<BYTE>& bytes, DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
             const wchar_t* text) {
    Align(bytes, 4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Put(bytes, &item, sizeof item);
    PutWord(bytes, 0xFFFF);
    PutWord(bytes, atom);
    PutText(bytes, text);
    PutWord(bytes, 0);
}

// Draws Chinese text once in the dialog's font (GDI, as the static texts do) and in "宋体" 6 pt with GDI+ (as
// the overlay draws its percentage) into a small off-screen bitmap.
void DrawTheToolsFontsOnce(HWND dialog) {
    HDC screen = GetDC(dialog);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 40);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const wchar_t text[] = L"正在进行本地修复,请稍等 50%";
    HGDIOBJ oldFont = SelectObject(memory, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    TextOutW(memory, 0, 0, text, static_cast<int>(wcslen(text)));
    SelectObject(memory, oldFont);
    {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) {
            {
                Gdiplus::Graphics graphics(memory);
                Gdiplus::FontFamily family(L"宋体");
                Gdiplus::Font font(&family, 6.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
                Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
                Gdiplus::StringFormat format(0, LANG_NEUTRAL);
                graphics.DrawString(text, static_cast<int>(wcslen(text)), &font,
                                    Gdiplus::RectF(0, 20, 200, 20), &format, &brush);
            }
            Gdiplus::GdiplusShutdown(token);
        }
    }
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(dialog, screen);
}

// The dialog: a static text with id textId and an OK button.
std::vector<BYTE> DialogTemplate(const wchar_t* title, WORD textId, const wchar_t* text) {
    std::vector<BYTE> bytes;
    DLGTEMPLATE dialog{};
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    dialog.cdit = 2;
    dialog.cx = 200;
    dialog.cy = 80;
    Put(bytes, &dialog, sizeof dialog);
    PutWord(bytes, 0);  // no menu
    PutWord(bytes, 0);  // default class
    PutText(bytes, title);
    PutWord(bytes, 9);
    PutText(bytes, L"MS Shell Dlg");
    AddItem(bytes, SS_LEFT, 10, 10, 180, 20, textId, 0x0082, text);
    AddItem(bytes, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 55, 50, 14, IDOK, 0x0080, L"OK");
    return bytes;
}

constexpr LPARAM kDrawFonts = 1;
constexpr LPARAM kSecondThread = 2;
constexpr UINT_PTR kSecondThreadTimer = 1;

DWORD WINAPI SecondThread(void*);

INT_PTR CALLBACK BareProc(HWND dialog, UINT message, WPARAM wParam, LPARAM options) {
    if (message == WM_INITDIALOG) {
        StartupMark("bare dialog made");
        if (options & kDrawFonts) { DrawTheToolsFontsOnce(dialog); }
        // Once the first window has drawn (a timer comes after the paints), as the tool's first prompt comes
        // after its windows have drawn.
        if (options & kSecondThread) { SetTimer(dialog, kSecondThreadTimer, 500, nullptr); }
        return TRUE;
    }
    if (message == WM_TIMER && wParam == kSecondThreadTimer) {
        KillTimer(dialog, kSecondThreadTimer);
        HANDLE thread = CreateThread(nullptr, 0, SecondThread, nullptr, 0, nullptr);
        if (thread) { CloseHandle(thread); }
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// The second thread: its dialog (static text 1001) stays until answered; the thread then waits for the
// process's end, as the tool's monitor thread lives on after a prompt.
DWORD WINAPI SecondThread(void*) {
    std::vector<BYTE> bytes = DialogTemplate(L"bare_dialog 2", 1001, L"系统修复成功,请了解");
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(bytes.data()), nullptr,
                            BareProc, 0);
    Sleep(INFINITE);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    StartupMark("bare dialog loaded");
    LPARAM options = 0;
    if (commandLine && wcsstr(commandLine, L"--fonts") != nullptr) { options |= kDrawFonts; }
    if (commandLine && wcsstr(commandLine, L"--thread") != nullptr) { options |= kSecondThread; }
    std::vector<BYTE> bytes = DialogTemplate(L"bare_dialog", 1000, L"bare dialog");
    return static_cast<int>(DialogBoxIndirectParamW(instance, reinterpret_cast<DLGTEMPLATE*>(bytes.data()),
                                                    nullptr, BareProc, options));
}
