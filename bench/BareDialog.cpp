// bare_dialog: the floor of the start-up and memory figures. A modal dialog from an in-memory template with
// one static text and one button, same runtime and link options as the tool, nothing else: what any dialog
// program of ours costs before it does anything of its own.
#include <windows.h>

#include <cstring>
#include <vector>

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

INT_PTR CALLBACK BareProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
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
                                                    nullptr, BareProc, 0));
}
