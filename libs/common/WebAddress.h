#pragma once
// The one check every web address passes before it is opened or requested: an absolute http:// or https://
// address with a host, made only of the characters an address may hold as it is (letters, digits and
// - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; = and %XX escapes). Blanks, quotes, control characters, other
// punctuation and anything beyond ASCII are refused: such an address would be split, re-quoted or
// reinterpreted by whatever the shell hands it to.
#include <cwchar>
#include <string>

namespace web_address {

inline bool IsHexDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

inline bool IsAddressCharacter(wchar_t c) {
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) { return true; }
    return c != 0 && std::wcschr(L"-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

inline bool IsWebAddress(const wchar_t* address, size_t length) {
    if (address == nullptr) { return false; }
    size_t schemeLength = 0;
    if (length > 7 && _wcsnicmp(address, L"http://", 7) == 0) {
        schemeLength = 7;
    } else if (length > 8 && _wcsnicmp(address, L"https://", 8) == 0) {
        schemeLength = 8;
    } else {
        return false;
    }
    // A host must follow the scheme.
    const wchar_t first = address[schemeLength];
    if (first == L'/' || first == L'?' || first == L'#' || first == L'@' || first == L':') { return false; }
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = address[i];
        if (!IsAddressCharacter(c)) { return false; }
        if (c == L'%' && (i + 2 >= length || !IsHexDigit(address[i + 1]) || !IsHexDigit(address[i + 2]))) {
            return false;
        }
    }
    return true;
}

inline bool IsWebAddress(const wchar_t* address) {
    return address != nullptr && IsWebAddress(address, std::wcslen(address));
}

inline bool IsWebAddress(const std::wstring& address) {
    // An embedded NUL would cut the address short wherever it is handed on.
    return address.find(L'\0') == std::wstring::npos && IsWebAddress(address.c_str(), address.size());
}

}  // namespace web_address
