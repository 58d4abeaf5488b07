#pragma once
// Control binding: DoDataExchange calls DDX_Control for each dialog item the dialog keeps an object for.
#include "framework/CWnd.h"

class CDialog;

class CDataExchange {
public:
    explicit CDataExchange(CDialog* dialog) : m_dialog(dialog) {}
    CDialog* m_dialog;
};

// Subclasses dialog item `id` into `control` (once; a second call for a bound control does nothing).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
