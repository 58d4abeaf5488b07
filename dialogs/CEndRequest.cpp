#include "dialogs/CEndRequest.h"

bool CEndRequest::Publish(HWND window) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_window = window;
    // True means the request came before the window, so no message was sent for it and the caller
    // must act on it.
    return m_requested;
}

void CEndRequest::Withdraw() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_window = nullptr;
}

bool CEndRequest::Requested() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requested;
}

HWND CEndRequest::Published() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_window;
}

void CEndRequest::RequestByPost(UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_requested = true;
    if (m_window != nullptr) { ::PostMessageW(m_window, message, wParam, lParam); }
}

void CEndRequest::RequestBySend(UINT message, UINT attemptMs) {
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_requested = true;
        window = m_window;
    }
    while (window != nullptr) {
        DWORD_PTR result = 0;
        if (::SendMessageTimeoutW(window, message, 0, 0, SMTO_NORMAL, attemptMs, &result)) { return; }
        if (!::IsWindow(window) || Published() != window) { return; }
    }
}
