/*
 * Wraps a window handle of another program and answers questions about it or posts input to it.
 * The handle can go stale at any moment because the other program owns the window, so the methods
 * that send or post check Exists first. Queries on a null handle return empty or zero values
 * instead of failing. Clicks and keys are posted, so success means that the message was queued,
 * not that the program has handled it.
 */
#include "tools/windriver/Window.h"

namespace windriver {

namespace {
// Carries the wanted id into FindItemProc and the match back out; found stays null when nothing
// matches.
struct ItemSearch {
    int id;
    HWND found;
};

// A named CALLBACK function: on i686 a lambda does not convert to the stdcall WNDENUMPROC.
BOOL CALLBACK FindItemProc(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ItemSearch*>(param);
    if (::GetDlgCtrlID(child) != search->id) { return TRUE; }
    search->found = child;
    // FALSE ends the enumeration, so the first match is kept.
    return FALSE;
}
}  // namespace

const char* ToString(ClickResult result) {
    switch (result) {
        case ClickResult::Posted:
            return "posted";
        case ClickResult::NotFound:
            return "not-found";
        case ClickResult::Disabled:
            return "disabled";
        case ClickResult::Hidden:
            return "hidden";
        case ClickResult::Failed:
            return "failed";
    }
    // Reached only for a value outside the enumeration.
    return "failed";
}

bool Window::Exists() const { return m_hwnd && ::IsWindow(m_hwnd); }

DWORD Window::ProcessId() const {
    DWORD pid = 0;
    if (m_hwnd) { ::GetWindowThreadProcessId(m_hwnd, &pid); }
    return pid;
}

int Window::ItemId() const { return m_hwnd ? ::GetDlgCtrlID(m_hwnd) : 0; }

std::wstring Window::ClassName() const {
    wchar_t name[256] = {};
    const int length = m_hwnd ? ::GetClassNameW(m_hwnd, name, 256) : 0;
    return std::wstring(name, static_cast<size_t>(length > 0 ? length : 0));
}

// Makes two requests of up to 2 seconds each, so an unresponsive window can hold the caller for
// about 4 seconds. A failure gives an empty text, the same as a window without text.
std::wstring Window::Text() const {
    if (!Exists()) { return {}; }
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(m_hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
        return {};
    }
    // The length is an upper bound; a text that grew meanwhile is cut, never overrun.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    // The size passed includes the terminator: a length of 5 gives a buffer of 6. The system
    // carries WM_GETTEXT data across processes, so a local buffer works here.
    if (!::SendMessageTimeoutW(m_hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, 2000, &copied)) {
        return {};
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

bool Window::IsVisible() const { return m_hwnd && ::IsWindowVisible(m_hwnd); }

bool Window::IsEnabled() const { return m_hwnd && ::IsWindowEnabled(m_hwnd); }

// Climbs from the control through its parents and stops after testing the first window that is not
// a child. An enabled button in a disabled dialog gives false, while a disabled owner of that
// dialog does not count.
bool Window::AcceptsInput() const {
    for (HWND w = m_hwnd; w && w != ::GetDesktopWindow(); w = ::GetAncestor(w, GA_PARENT)) {
        if (!::IsWindowEnabled(w)) { return false; }
        if (!(::GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) { break; }
    }
    return m_hwnd != nullptr;
}

DWORD Window::Style() const {
    return m_hwnd ? static_cast<DWORD>(::GetWindowLongPtrW(m_hwnd, GWL_STYLE)) : 0;
}

DWORD Window::ExStyle() const {
    return m_hwnd ? static_cast<DWORD>(::GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE)) : 0;
}

RECT Window::ScreenRect() const {
    RECT rect{};
    if (m_hwnd) { ::GetWindowRect(m_hwnd, &rect); }
    return rect;
}

// The client rectangle starts at 0,0, and its two corners are mapped as two points. A client area
// of 200 by 100 whose origin is at 300,400 on the screen becomes 300,400,500,500.
RECT Window::ClientScreenRect() const {
    RECT rect{};
    if (!m_hwnd) { return rect; }
    ::GetClientRect(m_hwnd, &rect);
    ::MapWindowPoints(m_hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// An item at 110,80 on the screen and a client origin at 100,50 give 10,30. With a null other the
// origin is 0,0 and the result stays in screen coordinates.
RECT Window::RectRelativeTo(const Window& other) const {
    RECT rect = ScreenRect();
    const RECT origin = other.ClientScreenRect();
    ::OffsetRect(&rect, -origin.left, -origin.top);
    return rect;
}

// GA_ROOT follows parents, not owners, so an owned dialog is its own top level.
Window Window::TopLevel() const { return Window(m_hwnd ? ::GetAncestor(m_hwnd, GA_ROOT) : nullptr); }

Window Window::Item(int id) const {
    if (!m_hwnd) { return {}; }
    if (HWND item = ::GetDlgItem(m_hwnd, id)) { return Window(item); }
    // GetDlgItem sees direct children only; EnumChildWindows also descends into nested ones, such
    // as the controls of a page inside a dialog.
    ItemSearch search{id, nullptr};
    ::EnumChildWindows(m_hwnd, FindItemProc, reinterpret_cast<LPARAM>(&search));
    return Window(search.found);
}

std::vector<Window> Window::Children() const {
    std::vector<Window> children;
    if (!m_hwnd) { return children; }
    for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.emplace_back(child);
    }
    return children;
}

ClickResult Window::Click(ClickMethod method) const {
    if (!Exists()) { return ClickResult::NotFound; }
    // Tested before visibility, so a control that is both disabled and hidden is reported as
    // Disabled.
    if (!AcceptsInput()) { return ClickResult::Disabled; }
    if (!IsVisible()) { return ClickResult::Hidden; }
    BOOL posted = FALSE;
    if (method == ClickMethod::Button) {
        posted = ::PostMessageW(m_hwnd, BM_CLICK, 0, 0);
    } else {
        HWND parent = ::GetParent(m_hwnd);
        if (!parent) { return ClickResult::Failed; }
        // Mimics a button's own notification: item id in the low word, BN_CLICKED in the high
        // word, and the control's handle in lParam.
        posted = ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(ItemId(), BN_CLICKED),
                                reinterpret_cast<LPARAM>(m_hwnd));
    }
    return posted ? ClickResult::Posted : ClickResult::Failed;
}

bool Window::PostClose() const { return Exists() && ::PostMessageW(m_hwnd, WM_CLOSE, 0, 0); }

Window Window::KeyboardWindow() const {
    const DWORD thread = m_hwnd ? ::GetWindowThreadProcessId(m_hwnd, nullptr) : 0;
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set.
    info.cbSize = sizeof info;
    if (thread == 0 || !::GetGUIThreadInfo(thread, &info)) { return Window(); }
    return Window(info.hwndFocus ? info.hwndFocus : info.hwndActive);
}

bool Window::PressKey(UINT key) const {
    if (!Exists() || key == 0) { return false; }
    // Bits 16 to 23 hold the scan code. For scan code 0x1C the key-down carries 0x001C0001 and the
    // key-up 0xC01C0001.
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC) & 0xFF) << 16;
    // Repeat count 1; the key-up also carries "was down" and "released".
    return ::PostMessageW(m_hwnd, WM_KEYDOWN, key, scan | 1) &&
           ::PostMessageW(m_hwnd, WM_KEYUP, key, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

// Names must match exactly, in lower case. The 0 for an unknown name is refused by PressKey.
UINT Window::KeyCode(const std::wstring& name) {
    if (name == L"enter") { return VK_RETURN; }
    if (name == L"escape") { return VK_ESCAPE; }
    if (name == L"tab") { return VK_TAB; }
    if (name == L"space") { return VK_SPACE; }
    return 0;
}

}  // namespace windriver
