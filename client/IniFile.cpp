#include "client/IniFile.h"

#include <windows.h>

bool ReadIniString(const wchar_t* section, const wchar_t* key, const wchar_t* file, std::wstring& value) {
    wchar_t buffer[255] = {};
    const DWORD copied = GetPrivateProfileStringW(section, key, L"", buffer, 255, file);
    if (copied == 0) { return false; }
    value.assign(buffer, copied);
    return true;
}
