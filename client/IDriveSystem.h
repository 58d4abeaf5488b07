#pragma once
// IDriveSystem: the drive list, the USB test, the file test and the reading of a device file that discovery
// relies on, so that tests can present drives of their own.
#include <string>

#include "client/IniFile.h"

class IDriveSystem {
public:
    virtual ~IDriveSystem() = default;
    // As GetLogicalDriveStringsW: fills buffer (size characters) with "X:\" entries, each followed by a
    // zero, and returns the number of characters written without the final zero.
    virtual unsigned LogicalDriveStrings(unsigned size, wchar_t* buffer) = 0;
    // True if the volume of the root's drive letter sits on the USB bus.
    virtual bool IsUsbVolume(const std::wstring& root) = 0;
    // True if the file exists.
    virtual bool FileExists(const std::wstring& path) = 0;
    // Reads one value of an INI file as ReadIniString does.
    virtual bool ReadIniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                              std::wstring& value) {
        return ReadIniString(section, key, file.c_str(), value);
    }
};
