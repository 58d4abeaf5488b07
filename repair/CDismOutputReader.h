#pragma once
// CDismOutputReader: DISM's output read as one stream rather than piece by piece. A pipe may hand over a
// frame in two reads (split inside "100.0") or several frames in one; the reader keeps the end of what came
// before, so that a marker or a frame cut by a read is found whole, and it reports the last complete frame of
// a piece.
#include <cstdint>
#include <string>
#include <string_view>

class CDismOutputReader {
public:
    // What one piece added to the stream.
    struct Findings {
        bool imageVersion = false;  // "映像版本" / "Image Version:" seen in the stream so far
        bool percentFound = false;  // a frame ended in this piece; numberText is its number text
        std::string numberText;
        bool error = false;  // DISM reported an error (in this piece or before)
        // The error's code as printed ("0x800f081f", "87"); complete once the text after it has arrived.
        std::string errorCode;
        bool errorCodeComplete = false;
    };

    // A new DISM run: nothing seen yet.
    void Reset();
    // The next piece of output, already cut at its first NUL.
    Findings Read(std::string_view piece);

    // The error code DISM prints on Windows 7, whose DISM has no /RestoreHealth: "unknown option".
    static constexpr std::string_view kUnknownOptionCode = "87";

private:
    // Longer than a whole frame (61 bytes) and every marker: a frame or marker cut by a read starts in it.
    static constexpr std::size_t kTailBytes = 128;

    void ReadErrorCode(std::string_view text, std::size_t from);

    std::string m_tail;
    uint64_t m_streamBytes = 0;  // bytes before this piece, for "not at the stream's very first byte"
    bool m_imageVersion = false;
    bool m_error = false;
    enum class CodeState { None, Separators, Code, Done };
    CodeState m_codeState = CodeState::None;
    std::string m_errorCode;
};
