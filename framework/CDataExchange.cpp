#include "framework/CDataExchange.h"

#include "framework/CDialog.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (!dx || !dx->m_dialog || control.m_hWnd) { return; }
    HWND item = ::GetDlgItem(dx->m_dialog->m_hWnd, id);
    if (item) { control.SubclassWindow(item); }
}
