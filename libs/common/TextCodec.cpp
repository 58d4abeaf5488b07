#include "libs/common/TextCodec.h"

#include <climits>

std::string ToNarrow(std::wstring_view text, UINT codePage) {
    if (text.empty() || text.size() > INT_MAX) { return {}; }
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) { return {}; }
    std::string bytes(static_cast<size_t>(size), '\0');
    if (::WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), size, nullptr, nullptr) !=
        size) {
        return {};
    }
    return bytes;
}

std::wstring ToWide(std::string_view bytes, UINT codePage) {
    if (bytes.empty() || bytes.size() > INT_MAX) { return {}; }
    const int length = static_cast<int>(bytes.size());
    const int size = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) { return {}; }
    std::wstring text(static_cast<size_t>(size), L'\0');
    if (::MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), size) != size) { return {}; }
    return text;
}
