#include "repair/CDismOutputReader.h"

#include <algorithm>

#include "repair/ConsoleText.h"

namespace {

bool IsCodeChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x' || c == 'X';
}

// What may stand between "错误"/"Error" and its code: blanks and a colon, also the full-width one DISM may
// print in GBK (A3 BA) or UTF-8 (EF BC 9A).
bool IsSeparatorByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == ' ' || b == ':' || b == '\t' || b == 0xA3 || b == 0xBA || b == 0xEF || b == 0xBC || b == 0x9A;
}

// The first position at which an occurrence of a marker of `size` bytes may end in the new bytes.
std::size_t SearchFrom(std::size_t newFrom, std::size_t size) {
    return newFrom >= size - 1 ? newFrom - (size - 1) : 0;
}

}  // namespace

void CDismOutputReader::Reset() {
    m_tail.clear();
    m_streamBytes = 0;
    m_imageVersion = false;
    m_error = false;
    m_codeState = CodeState::None;
    m_errorCode.clear();
}

CDismOutputReader::Findings CDismOutputReader::Read(std::string_view piece) {
    const std::string text = m_tail + std::string(piece);
    const std::size_t newFrom = m_tail.size();
    // Where the text begins in the whole stream: an error marker at the stream's very first byte is no error.
    const uint64_t textStart = m_streamBytes - newFrom;

    if (!m_imageVersion) { m_imageVersion = console_text::HasImageVersion(text); }

    if (m_codeState == CodeState::Separators || m_codeState == CodeState::Code) {
        ReadErrorCode(text, newFrom);
    }
    if (!m_error) {
        for (std::string_view marker : console_text::kErrorMarkers) {
            std::size_t at = text.find(marker, SearchFrom(newFrom, marker.size()));
            if (at == 0 && textStart == 0) { at = text.find(marker, 1); }
            if (at == std::string::npos) { continue; }
            m_error = true;
            m_codeState = CodeState::Separators;
            ReadErrorCode(text, at + marker.size());
            break;
        }
    }

    Findings findings;
    // The last frame whose "%" came with this piece. A frame is taken from the line break or "%" before its
    // "%" up to that "%" (DISM draws each frame after a bare CR, but frames may also follow each other
    // without one), and the percentage rules apply to each frame on its own.
    for (std::size_t percent = text.rfind('%'); percent != std::string::npos && percent >= newFrom;
         percent = percent == 0 ? std::string::npos : text.rfind('%', percent - 1)) {
        const std::size_t before = percent == 0 ? std::string::npos : text.find_last_of("\r\n%", percent - 1);
        const std::size_t start = before == std::string::npos ? 0 : before + 1;
        const std::string_view frame = std::string_view(text).substr(start, percent + 1 - start);
        if (console_text::CutOnlinePercentText(frame, findings.numberText)) {
            findings.percentFound = true;
            break;
        }
    }

    m_streamBytes += piece.size();
    m_tail = text.size() > kTailBytes ? text.substr(text.size() - kTailBytes) : text;
    findings.imageVersion = m_imageVersion;
    findings.error = m_error;
    findings.errorCode = m_errorCode;
    findings.errorCodeComplete = m_codeState == CodeState::Done;
    return findings;
}

void CDismOutputReader::ReadErrorCode(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size() && m_codeState != CodeState::Done; ++i) {
        const char c = text[i];
        if (m_codeState == CodeState::Separators && IsSeparatorByte(c)) { continue; }
        if (IsCodeChar(c)) {
            m_codeState = CodeState::Code;
            m_errorCode += c;
        } else {
            m_codeState = CodeState::Done;
        }
    }
}
