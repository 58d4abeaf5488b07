#pragma once
// The whole framework in one include.
#include "framework/CButton.h"
#include "framework/CDataExchange.h"
#include "framework/CDialog.h"
#include "framework/CDialogEx.h"
#include "framework/CRect.h"
#include "framework/CStatic.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/GdiObjects.h"
#include "libs/common/CUniqueHandle.h"
