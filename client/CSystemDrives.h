#pragma once
// CSystemDrives: the machine's own drives, asked through the system's volume and file queries.
#include "client/IDriveSystem.h"

class CSystemDrives : public IDriveSystem {
public:
    unsigned LogicalDriveStrings(unsigned size, wchar_t* buffer) override;
    bool IsUsbVolume(const std::wstring& root) override;
    bool FileExists(const std::wstring& path) override;
};
