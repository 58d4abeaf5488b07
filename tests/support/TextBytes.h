#pragma once
// A wide text as the bytes a console program would write it in: UTF-16 (sfc into a pipe) or UTF-8.
#include <string>

#include "libs/common/TextCodec.h"

namespace test_support {

inline std::string Utf16(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

inline std::string Utf8(const std::wstring& text) { return ToNarrow(text, CP_UTF8); }

}  // namespace test_support
