#include "tests/support/DialogProbe.h"

#include "tests/support/DibCanvas.h"

namespace dialogs_test {

namespace {

struct FindItem {
    int itemId;
    HWND found;
};

// GetDlgItem looks at direct children, so a frame does not match for an item inside its content
// window. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindItemProc(HWND window, LPARAM param) {
    auto* find = reinterpret_cast<FindItem*>(param);
    if (::IsWindowVisible(window) && ::GetDlgItem(window, find->itemId)) {
        find->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

DialogThread::DialogThread(std::function<void()> body)
    : m_thread([this, body = std::move(body)] {
          m_id = ::GetCurrentThreadId();
          body();
          m_finished = true;
      }) {
    // Id() would be 0 until the new thread has run its first statement.
    WaitUntil([this] { return m_id.load() != 0; });
}

DialogThread::~DialogThread() {
    if (m_thread.joinable()) { m_thread.join(); }
}

bool DialogThread::Join(DWORD timeoutMs) {
    if (!WaitUntil([this] { return Finished(); }, timeoutMs)) { return false; }
    if (m_thread.joinable()) { m_thread.join(); }
    return true;
}

HWND FindDialogWithItem(DWORD threadId, int itemId) {
    FindItem find{itemId, nullptr};
    ::EnumThreadWindows(threadId, &FindItemProc, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

Pair WaitForPair(DWORD threadId, int itemId) {
    Pair pair;
    // Both handles are looked up afresh at each poll. After a timeout the pair may be half filled
    // or hold a hidden frame, so callers must check it.
    WaitUntil([&] {
        pair.content = FindDialogWithItem(threadId, itemId);
        pair.frame = pair.content ? ::GetWindow(pair.content, GW_OWNER) : nullptr;
        return pair.frame && ::IsWindowVisible(pair.frame);
    });
    return pair;
}

CRect RectIn(HWND window, HWND reference) {
    CRect rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE WindowSize(HWND window) {
    CRect rect;
    ::GetWindowRect(window, &rect);
    return SIZE{rect.Width(), rect.Height()};
}

bool IsAbove(HWND upper, HWND lower) {
    for (HWND w = ::GetWindow(upper, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == lower) { return true; }
    }
    return false;
}

Canvas RenderBackground(HWND window) {
    CRect client;
    ::GetClientRect(window, &client);
    Canvas canvas;
    canvas.width = client.Width();
    canvas.height = client.Height();
    test_support::DibCanvas drawn(canvas.width, canvas.height);
    if (!drawn) { return Canvas{}; }
    ::SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(drawn.Dc()), 0);
    canvas.pixels = drawn.Pixels();
    return canvas;
}

void PostClick(HWND button) { ::PostMessageW(button, BM_CLICK, 0, 0); }

}  // namespace dialogs_test
