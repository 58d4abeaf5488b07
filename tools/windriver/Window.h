#pragma once
// Window: a window of the program under test, seen from outside that program (borrowed, never owned).
#include <windows.h>

#include <string>
#include <vector>

namespace windriver {

// What a click did. Only Posted means the program will see a click.
enum class ClickResult { Posted, NotFound, Disabled, Hidden, Failed };
const char* ToString(ClickResult result);

// Posting BM_CLICK to the control makes it go through its own mouse handling (check boxes toggle, an
// owner-drawn button sees its press); posting WM_COMMAND/BN_CLICKED to the parent only notifies the dialog.
enum class ClickMethod { Button, Command };

class Window {
public:
    Window() = default;
    explicit Window(HWND hwnd) : m_hwnd(hwnd) {}

    HWND Handle() const { return m_hwnd; }
    explicit operator bool() const { return m_hwnd != nullptr; }
    bool Exists() const;
    DWORD ProcessId() const;
    int ItemId() const;
    std::wstring ClassName() const;
    // Asks the window itself (WM_GETTEXT); gives up after a while if its thread does not answer.
    std::wstring Text() const;
    // Visible means the window and all its ancestors are shown.
    bool IsVisible() const;
    bool IsEnabled() const;
    // Enabled and so is every ancestor: a disabled dialog takes no clicks on its controls.
    bool AcceptsInput() const;
    DWORD Style() const;
    DWORD ExStyle() const;
    RECT ScreenRect() const;
    // The client area in screen coordinates.
    RECT ClientScreenRect() const;
    // This window's rectangle relative to the top-left corner of the client area of `other`.
    RECT RectRelativeTo(const Window& other) const;
    // The top-level window this window belongs to (itself when it is one).
    Window TopLevel() const;

    // The item with this dialog-item id: a direct child first, else the first descendant that has it.
    Window Item(int id) const;
    // Direct children in Z order.
    std::vector<Window> Children() const;

    // Clicks this control by posting (a click that opens a modal window must not block the driver).
    // Refuses a control that is disabled (itself or through an ancestor) or hidden: Wine would otherwise
    // deliver the click to a disabled button.
    ClickResult Click(ClickMethod method = ClickMethod::Button) const;
    // Posts WM_CLOSE, as the system does when the user closes the window.
    bool PostClose() const;

    // The window of this window's thread that a key press reaches: the one with the keyboard focus, else the
    // thread's active window; none when the thread has neither.
    Window KeyboardWindow() const;
    // Posts a press of the virtual key `key` to this window, as the system queues a real one for the window
    // with the focus: WM_KEYDOWN and WM_KEYUP with the key's scan code. The program's own TranslateMessage
    // makes the WM_CHAR from the key-down, as it does for a real key (one posted as well would arrive twice).
    bool PressKey(UINT key) const;
    // The virtual key of a key name of the driver (enter, escape, tab, space); 0 for any other name.
    static UINT KeyCode(const std::wstring& name);

private:
    HWND m_hwnd = nullptr;
};

}  // namespace windriver
