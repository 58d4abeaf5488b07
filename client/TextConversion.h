#pragma once
// Narrow/wide conversions around the device-type cipher: the system's ANSI code page one way, the C
// runtime's multibyte conversion the other way.
#include <string>

// With the ANSI code page (CP_ACP); empty when the system reports no length.
std::string WideToNarrow(const std::wstring& wide);
// With the C runtime's multibyte conversion in its current locale, truncating; null or empty give empty.
std::wstring NarrowToWide(const char* narrow);
