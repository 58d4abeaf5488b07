#pragma once
// Message maps: each class lists the messages it handles in a BEGIN_MESSAGE_MAP/END_MESSAGE_MAP block in its
// .cpp file. The block expands into one dispatch function per class (OnWndMsg); the first entry that matches
// handles the message, and a message no entry matches goes on to the base class's map, up to CWnd, and then
// to the window's default processing.
//
//   class CMyDlg : public CDialog {
//       ...
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(1004, &CMyDlg::OnBnClickedLocal)
//       ON_MESSAGE(WM_USER + 501, &CMyDlg::OnCloseRequest)
//   END_MESSAGE_MAP()
//
// Handlers have fixed names and signatures (see CWnd for the defaults, which pass the message on to the
// default processing); command and private-message handlers are member pointers.
#include <windows.h>
#include <windowsx.h>
// windowsx.h's function-like macro of the same name would rewrite CWnd::SubclassWindow.
#undef SubclassWindow

// The entries keep one line each, so that the table reads at a glance.
// clang-format off
#define DECLARE_MESSAGE_MAP() \
protected:                    \
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                 \
    BOOL theClass::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {      \
        using ThisClass = theClass;                                                            \
        using TheBase = baseClass;                                                             \
        (void)sizeof(ThisClass);

#define END_MESSAGE_MAP()                                         \
        return TheBase::OnWndMsg(message, wParam, lParam, result); \
    }

#define RZ_MSG_POINT(lp) POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}

// void OnPaint()
#define ON_WM_PAINT() \
    if (message == WM_PAINT) { OnPaint(); result = 0; return TRUE; }
// BOOL OnEraseBkgnd(HDC dc) — nonzero: background erased
#define ON_WM_ERASEBKGND() \
    if (message == WM_ERASEBKGND) { result = OnEraseBkgnd(reinterpret_cast<HDC>(wParam)); return TRUE; }
// void OnMove(int x, int y) — client-area origin in screen coordinates
#define ON_WM_MOVE() \
    if (message == WM_MOVE) { OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); result = 0; return TRUE; }
// void OnDestroy()
#define ON_WM_DESTROY() \
    if (message == WM_DESTROY) { OnDestroy(); result = 0; return TRUE; }
// void OnClose()
#define ON_WM_CLOSE() \
    if (message == WM_CLOSE) { OnClose(); result = 0; return TRUE; }
// LRESULT OnNcHitTest(POINT screenPoint)
#define ON_WM_NCHITTEST() \
    if (message == WM_NCHITTEST) { result = OnNcHitTest(RZ_MSG_POINT(lParam)); return TRUE; }
// void OnLButtonDown(UINT flags, POINT clientPoint)
#define ON_WM_LBUTTONDOWN() \
    if (message == WM_LBUTTONDOWN) { OnLButtonDown(static_cast<UINT>(wParam), RZ_MSG_POINT(lParam)); result = 0; return TRUE; }
// void OnLButtonUp(UINT flags, POINT clientPoint)
#define ON_WM_LBUTTONUP() \
    if (message == WM_LBUTTONUP) { OnLButtonUp(static_cast<UINT>(wParam), RZ_MSG_POINT(lParam)); result = 0; return TRUE; }
// void OnMouseMove(UINT flags, POINT clientPoint)
#define ON_WM_MOUSEMOVE() \
    if (message == WM_MOUSEMOVE) { OnMouseMove(static_cast<UINT>(wParam), RZ_MSG_POINT(lParam)); result = 0; return TRUE; }
// void OnMouseHover(UINT flags, POINT clientPoint)
#define ON_WM_MOUSEHOVER() \
    if (message == WM_MOUSEHOVER) { OnMouseHover(static_cast<UINT>(wParam), RZ_MSG_POINT(lParam)); result = 0; return TRUE; }
// void OnMouseLeave()
#define ON_WM_MOUSELEAVE() \
    if (message == WM_MOUSELEAVE) { OnMouseLeave(); result = 0; return TRUE; }
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() \
    if (message == WM_TIMER) { OnTimer(static_cast<UINT_PTR>(wParam)); result = 0; return TRUE; }
// void OnSysCommand(UINT id, LPARAM lParam)
#define ON_WM_SYSCOMMAND() \
    if (message == WM_SYSCOMMAND) { OnSysCommand(static_cast<UINT>(wParam), lParam); result = 0; return TRUE; }
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() \
    if (message == WM_QUERYDRAGICON) { result = reinterpret_cast<LRESULT>(OnQueryDragIcon()); return TRUE; }
// void memberFxn() for BN_CLICKED of control id
#define ON_BN_CLICKED(id, memberFxn)                                                            \
    if (message == WM_COMMAND && LOWORD(wParam) == (id) && HIWORD(wParam) == BN_CLICKED) {      \
        (this->*(memberFxn))();                                                                 \
        result = 0;                                                                             \
        return TRUE;                                                                            \
    }
// void memberFxn() for any WM_COMMAND of id (menu, accelerator or BN_CLICKED)
#define ON_COMMAND(id, memberFxn)                                \
    if (message == WM_COMMAND && LOWORD(wParam) == (id)) {       \
        (this->*(memberFxn))();                                  \
        result = 0;                                              \
        return TRUE;                                             \
    }
// LRESULT memberFxn(WPARAM, LPARAM) for a private message
#define ON_MESSAGE(msg, memberFxn)                                   \
    if (message == static_cast<UINT>(msg)) {                         \
        result = (this->*(memberFxn))(wParam, lParam);               \
        return TRUE;                                                 \
    }
// clang-format on
