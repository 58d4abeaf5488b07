#pragma once
// CAboutDlg: the About box offered on the main window's system menu.
#include "framework/CDialogEx.h"

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
};
