#pragma once
// Reading one value of an INI file the way discovery and the settings do.
#include <string>

// Reads key of section from file with room for 255 characters (so at most 254 are kept). If at least one
// character was read, value becomes it and the result is true; otherwise value is left as it was.
bool ReadIniString(const wchar_t* section, const wchar_t* key, const wchar_t* file, std::wstring& value);
