#pragma once
// The one check made before an address from the feedback library's configuration is handed to the shell:
// only an http:// or https:// address with a host part opens, never a program or a file.
#include <cwctype>

inline bool IsWebAddress(const wchar_t* address) {
    if (!address) return false;
    auto skipPrefix = [](const wchar_t* text, const wchar_t* prefix) -> const wchar_t* {
        for (; *prefix; ++text, ++prefix) {
            if (*text == L'\0' || std::towlower(*text) != *prefix) return nullptr;
        }
        return text;
    };
    const wchar_t* rest = skipPrefix(address, L"http://");
    if (!rest) rest = skipPrefix(address, L"https://");
    // A host must follow the scheme.
    return rest && *rest != L'\0' && *rest != L'/';
}
