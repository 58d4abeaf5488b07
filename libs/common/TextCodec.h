#pragma once
// The one place wide text becomes bytes in a code page and back (CP_ACP for the console and the system's
// names, CP_UTF8 for files and the network). Characters the code page lacks become its default character.
#include <windows.h>

#include <string>
#include <string_view>

// Empty for empty text or when the system refuses the conversion.
std::string ToNarrow(std::wstring_view text, UINT codePage);
std::wstring ToWide(std::string_view bytes, UINT codePage);
