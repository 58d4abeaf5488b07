/*
 * Copies the texts in and out of fixed buffers under one lock. Each call locks for itself, so a
 * reader may see the two texts from different updates.
 */
#include "repair/CProgressState.h"

#include <algorithm>

CProgressState& CProgressState::Instance() {
    static CProgressState state;
    return state;
}

template <std::size_t N>
void CProgressState::Write(wchar_t (&buffer)[N], std::wstring_view text) {
    // Leaves one element for the terminator: 20 characters for the progress text are cut to 15.
    const std::size_t length = std::min(text.size(), N - 1);
    const auto guard = m_lock.Lock();
    std::copy_n(text.data(), length, buffer);
    buffer[length] = L'\0';
}

template <std::size_t N>
std::wstring CProgressState::Read(const wchar_t (&buffer)[N]) const {
    // The stack copy lets the string be built after the lock is released.
    wchar_t copy[N];
    {
        const auto guard = m_lock.Lock();
        std::copy_n(buffer, N, copy);
    }
    copy[N - 1] = L'\0';
    return std::wstring(copy);
}

std::wstring CProgressState::ProgressText() const { return Read(m_progressText); }
void CProgressState::SetProgressText(std::wstring_view text) { Write(m_progressText, text); }
std::wstring CProgressState::StatusText() const { return Read(m_statusText); }
void CProgressState::SetStatusText(std::wstring_view text) { Write(m_statusText, text); }
