#pragma once
// CWnd: a C++ object bound to one window. Dispatches the window's messages through the class's message map
// and passes what the map does not handle to the window's default processing.
#include <windows.h>
#include <string>

#include "framework/CRect.h"
#include "framework/MessageMap.h"

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object bound to a window by this framework, or nullptr.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // Binding an existing window (a dialog item): the object receives the window's messages from now on.
    // Teardown happens by itself at WM_NCDESTROY (see CWnd.cpp for the order).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    // Called before the window procedure is replaced; the window already belongs to the object.
    virtual void PreSubclassWindow() {}

    // Offered every message before it is dispatched by a modal loop of this framework; TRUE swallows it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers msg to PreTranslateMessage of its target window's object and then of each GetParent() in turn,
    // up to and including `stop` (or to the top when stop is null). TRUE when one of them swallowed it.
    static BOOL PreTranslateTree(HWND stop, MSG* msg);

    // --- thin wrappers over the window calls the application uses ---
    BOOL IsWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    BOOL MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command);
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    BOOL KillTimer(UINT_PTR id);
    void SetWindowText(const wchar_t* text);
    std::wstring GetWindowText() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    HWND GetParent() const;      // owner for popups, parent for children (::GetParent)
    CWnd* GetParentWnd() const;  // the bound object of GetParent(), or nullptr
    HWND GetDlgItem(int id) const;
    HMENU GetSystemMenu(BOOL revert) const;
    HICON SetIcon(HICON icon, BOOL big);
    HFONT GetFont() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add);
    BOOL DestroyWindow();

    // Default processing of the message being handled now (the window class's or the original procedure).
    LRESULT Default();

protected:
    // Message-map dispatch; the end of every chain. Handles reflection of owner-draw requests to the child.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A message the parent received on behalf of this child (WM_DRAWITEM). TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window's message entry: map first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing: the original window procedure when subclassed, else ::DefWindowProcW.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // After WM_NCDESTROY, once the object is no longer bound: the one place an object may delete itself.
    virtual void PostNcDestroy() {}

    // Default handlers named by the map entries; each passes the message to Default().
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnMove(int x, int y);
    void OnDestroy();
    void OnClose();
    LRESULT OnNcHitTest(POINT screenPoint);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnMouseHover(UINT flags, POINT point);
    void OnMouseLeave();
    void OnTimer(UINT_PTR id);
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon();

    // Binds the object to hwnd and routes the window's messages to it (used by subclassing and dialogs).
    void Attach(HWND hwnd);
    void HookWindowProc();
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Runs WindowProc with `message` as the current message of Default().
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC m_superProc = nullptr;  // the procedure we replaced; default processing goes there

private:
    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    CurrentMessage m_current;
};
