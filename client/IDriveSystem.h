#pragma once
// IDriveSystem: the drive list, the USB test and the file test that discovery relies on, so that tests can
// present drives of their own.
#include <string>

class IDriveSystem {
public:
    virtual ~IDriveSystem() = default;
    // As GetLogicalDriveStringsW: fills buffer (size characters) with "X:\" entries, each followed by a
    // zero, and returns the number of characters written without the final zero.
    virtual unsigned LogicalDriveStrings(unsigned size, wchar_t* buffer) = 0;
    // True if the volume of the root's drive letter sits on the USB bus.
    virtual bool IsUsbVolume(const std::wstring& root) = 0;
    // True if the file exists (existence only, as _waccess).
    virtual bool FileExists(const std::wstring& path) = 0;
};
