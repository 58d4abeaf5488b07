#include "client/TextConversion.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "libs/common/TextCodec.h"

// Up to the first null character, as the cipher has always read it.
std::string WideToNarrow(const std::wstring& wide) {
    return ToNarrow(std::wstring_view(wide.c_str()), CP_ACP);
}

std::wstring NarrowToWide(const char* narrow) {
    if (narrow == nullptr || *narrow == '\0') { return {}; }
    const std::size_t n = std::strlen(narrow);
    std::wstring wide(n + 1, L'\0');
    std::size_t converted = 0;
    mbstowcs_s(&converted, wide.data(), n + 1, narrow, _TRUNCATE);
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}
