#include "libs/CorvaneFeedbackInformation/CIniText.h"

#include <windows.h>

#include <string_view>

#include "libs/common/TextCodec.h"

namespace {

std::wstring Trim(const std::wstring& s) {
    size_t begin = s.find_first_not_of(L" \t\r");
    if (begin == std::wstring::npos) { return {}; }
    size_t end = s.find_last_not_of(L" \t\r");
    return s.substr(begin, end - begin + 1);
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

CIniText::CIniText(const std::string& bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // Byte by byte: the text need not lie aligned for UTF-16 units, and an odd last byte is left out.
        m_text.reserve((bytes.size() - 2) / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            m_text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        return;
    }
    size_t skip = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    int length = static_cast<int>(bytes.size() - skip);
    if (length <= 0) { return; }
    m_text = ToWide(std::string_view(bytes).substr(skip), CP_UTF8);
}

std::wstring CIniText::Value(const std::wstring& section, const std::wstring& key, bool& found) const {
    found = false;
    bool inside = false;
    size_t pos = 0;
    while (pos <= m_text.size()) {
        size_t end = m_text.find(L'\n', pos);
        if (end == std::wstring::npos) { end = m_text.size(); }
        std::wstring line = Trim(m_text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == L';' || line[0] == L'#') { continue; }
        if (line.front() == L'[' && line.back() == L']') {
            inside = SameText(Trim(line.substr(1, line.size() - 2)), section);
            continue;
        }
        size_t equals = line.find(L'=');
        if (inside && equals != std::wstring::npos && SameText(Trim(line.substr(0, equals)), key)) {
            found = true;
            return Trim(line.substr(equals + 1));
        }
    }
    return {};
}
