#pragma once
// CProgressState: progress of the running repair as the execute prompt overlay shows it (percent, progress
// text, status line); one per process, written by the repair workflow and read by the overlay.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "repair/CRobustMutex.h"

class CProgressState {
public:
    // Longer texts are cut to these lengths less one; every text the workflow writes is far shorter.
    static constexpr std::size_t kProgressTextCapacity = 16;
    static constexpr std::size_t kStatusTextCapacity = 128;

    static CProgressState& Instance();

    CProgressState() = default;
    CProgressState(const CProgressState&) = delete;
    CProgressState& operator=(const CProgressState&) = delete;

    int Percent() const { return m_percent.load(); }
    void SetPercent(int percent) { m_percent = percent; }

    std::wstring ProgressText() const;
    void SetProgressText(std::wstring_view text);
    std::wstring StatusText() const;
    void SetStatusText(std::wstring_view text);

    // The one lock of the texts. The repair controller guards its DISM percentage text with it as well.
    [[nodiscard]] CRobustMutex::Guard LockTexts() const { return m_lock.Lock(); }

private:
    // Fixed buffers: nothing is allocated or freed under the lock, and a writer cut off halfway still leaves
    // a terminated text (the last element is never written), so a forced end of a writer harms no reader.
    template <std::size_t N>
    void Write(wchar_t (&buffer)[N], std::wstring_view text);
    template <std::size_t N>
    std::wstring Read(const wchar_t (&buffer)[N]) const;

    std::atomic<int> m_percent{0};
    CRobustMutex m_lock;
    wchar_t m_progressText[kProgressTextCapacity] = {};
    wchar_t m_statusText[kStatusTextCapacity] = {};
};
