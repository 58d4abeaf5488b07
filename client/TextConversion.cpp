#include "client/TextConversion.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

std::string WideToNarrow(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(std::strlen(narrow.c_str()));
    return narrow;
}

std::wstring NarrowToWide(const char* narrow) {
    if (narrow == nullptr || *narrow == '\0') return {};
    const std::size_t n = std::strlen(narrow);
    std::wstring wide(n + 1, L'\0');
    std::size_t converted = 0;
    mbstowcs_s(&converted, wide.data(), n + 1, narrow, _TRUNCATE);
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}
