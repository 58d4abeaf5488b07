#pragma once
// CDialogEx: the extended dialog class; here it behaves exactly like CDialog.
#include "framework/CDialog.h"

class CDialogEx : public CDialog {
public:
    explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
};
