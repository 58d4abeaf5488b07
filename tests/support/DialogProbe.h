#pragma once
// The window probe: runs the program's dialogs on threads of their own, as the program does, and looks at
// their windows from the test's thread with plain Win32 calls. A program that uses it has an application
// object (CWinApp) and GDI+ running, as the program has.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "framework/CRect.h"
#include "tests/support/Wait.h"

namespace dialogs_test {

using test_support::kWaitMs;
using test_support::WaitUntil;

// A thread that runs one body (e.g. a DoModal) and can be joined; joins when it goes away.
class DialogThread {
public:
    explicit DialogThread(std::function<void()> body);
    ~DialogThread();
    DialogThread(const DialogThread&) = delete;
    DialogThread& operator=(const DialogThread&) = delete;

    DWORD Id() const { return m_id.load(); }
    bool Finished() const { return m_finished.load(); }
    // True when the body has ended within the time (the thread is then joined).
    bool Join(DWORD timeoutMs = kWaitMs);

private:
    std::atomic<DWORD> m_id{0};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

// The visible top-level window of the thread that holds dialog item `itemId`, or null.
HWND FindDialogWithItem(DWORD threadId, int itemId);

// A window pair as the user sees it: the content (which holds the item) and its owner, the frame. Waits until
// both are visible, which is once the frame has initialised and been placed.
struct Pair {
    HWND frame = nullptr;
    HWND content = nullptr;
};
Pair WaitForPair(DWORD threadId, int itemId);

// The window's rectangle relative to the client area of `reference` (a top-level window).
CRect RectIn(HWND window, HWND reference);
SIZE WindowSize(HWND window);
// True when `upper` lies above `lower` in the Z order of the top-level windows.
bool IsAbove(HWND upper, HWND lower);

// Pixels of what a window draws for its background (WM_ERASEBKGND into a 32-bit bitmap of its client size).
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};
Canvas RenderBackground(HWND window);

// The Win32 equivalent of a user's click: the button runs its own press handling and notifies its dialog.
void PostClick(HWND button);

}  // namespace dialogs_test
