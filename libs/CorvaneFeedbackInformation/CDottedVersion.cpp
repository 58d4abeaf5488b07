#include "libs/CorvaneFeedbackInformation/CDottedVersion.h"

#include <algorithm>

bool CDottedVersion::Parse(const std::wstring& text, CDottedVersion& version) {
    size_t begin = text.find_first_not_of(L" \t\r\n");
    size_t end = text.find_last_not_of(L" \t\r\n");
    if (begin == std::wstring::npos) { return false; }
    std::vector<uint64_t> parts;
    uint64_t value = 0;
    int digits = 0;
    for (size_t i = begin; i <= end + 1; ++i) {
        wchar_t c = i <= end ? text[i] : L'.';
        if (c >= L'0' && c <= L'9') {
            // Nine digits per part at most: no overflow, and no real version needs more.
            if (++digits > 9) { return false; }
            value = value * 10 + static_cast<uint64_t>(c - L'0');
        } else if (c == L'.' && digits > 0) {
            parts.push_back(value);
            value = 0;
            digits = 0;
        } else {
            return false;
        }
    }
    version.m_parts = std::move(parts);
    return true;
}

int CDottedVersion::Compare(const CDottedVersion& other) const {
    size_t count = std::max(m_parts.size(), other.m_parts.size());
    for (size_t i = 0; i < count; ++i) {
        uint64_t mine = i < m_parts.size() ? m_parts[i] : 0;
        uint64_t theirs = i < other.m_parts.size() ? other.m_parts[i] : 0;
        if (mine != theirs) { return mine < theirs ? -1 : 1; }
    }
    return 0;
}
