// bare_dialog: the floor of the start-up and memory figures. A modal dialog from an in-memory template with
// one static text and one button, same runtime and link options as the tool, nothing else: what any dialog
// program of ours costs before it does anything of its own.
// With "--fonts" it also draws, once and off-screen, text in the faces the tool's windows draw (the dialog
// font and "宋体", the overlay's percentage), so that the font engine's share of the memory, which Wine
// keeps in every process, is counted on both sides of the comparison.
#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "libs/common/StartupMark.h"

namespace {

// Appends a WORD-aligned item to a dialog template.
void Align(std::vector<BYTE>& bytes, size_t to) {
    while (bytes.size() % to != 0) bytes.push_back(0);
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

INT_PTR CALLBACK BareProc(HWND dialog, UINT message, WPARAM wParam, LPARAM drawFonts) {
    if (message == WM_INITDIALOG) {
        StartupMark("bare dialog made");
        if (drawFonts) DrawTheToolsFontsOnce(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    StartupMark("bare dialog loaded");
    const bool drawFonts = commandLine && wcsstr(commandLine, L"--fonts") != nullptr;
    std::vector<BYTE> bytes;
    DLGTEMPLATE dialog{};
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    dialog.cdit = 2;
    dialog.cx = 200;
    dialog.cy = 80;
    Put(bytes, &dialog, sizeof dialog);
    PutWord(bytes, 0);  // no menu
    PutWord(bytes, 0);  // default class
    PutText(bytes, L"bare_dialog");
    PutWord(bytes, 9);
    PutText(bytes, L"MS Shell Dlg");
    AddItem(bytes, SS_LEFT, 10, 10, 180, 20, 1000, 0x0082, L"bare dialog");
    AddItem(bytes, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 55, 50, 14, IDOK, 0x0080, L"OK");
    return static_cast<int>(DialogBoxIndirectParamW(instance, reinterpret_cast<DLGTEMPLATE*>(bytes.data()),
                                                    nullptr, BareProc, drawFonts ? 1 : 0));
}
