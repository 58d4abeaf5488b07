#pragma once
// CSfcVerdictReader: what sfc concluded, read from its output as it arrives. sfc writes UTF-16LE into a pipe
// (some builds the console's code page: 936 or UTF-8), and a read may cut a code unit or a character in two:
// the reader keeps the run's output and decodes it whole, every way, and looks for the verdict's distinctive
// fragments in Chinese and in English.
#include <cstddef>
#include <string>
#include <string_view>

enum class SfcVerdict {
    None,            // no verdict (yet)
    NoViolations,    // "did not find any integrity violations"
    Repaired,        // "found corrupt files and successfully repaired them"
    Unrepaired,      // "found corrupt files but was unable to fix some of them"
    NotPerformed,    // "could not perform the requested operation"
    RestartPending,  // "a system repair pending which requires reboot"
    Refused,         // "You must be an administrator ..."
};

class CSfcVerdictReader {
public:
    void Reset();
    // The next piece of sfc's output, as the console handed it over; the verdict so far.
    SfcVerdict Add(std::string_view piece);
    SfcVerdict Verdict() const { return m_verdict; }

    // The verdict of a decoded text: the one whose fragment stands last, None when there is none.
    static SfcVerdict VerdictOf(std::wstring_view text);

private:
    // What is kept of earlier pieces: far more than a verdict line, so that one cut by a read is found with
    // the next piece; a verdict once found stays until a later one is. Older output is let go an even count
    // of bytes at a time, so that UTF-16 stays aligned.
    static constexpr std::size_t kKeptBytes = 4096;

    std::string m_output;
    SfcVerdict m_verdict = SfcVerdict::None;
};
