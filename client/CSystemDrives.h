#pragma once
// CSystemDrives: the machine's own drives, asked through the system's volume and file queries. Files on them
// are looked at and read only as plain files on the drive itself, reached without following any link
// (CHeldPath): a stick may carry links to other drives or to a server.
#include "client/IDriveSystem.h"

class CSystemDrives : public IDriveSystem {
public:
    unsigned LogicalDriveStrings(unsigned size, wchar_t* buffer) override;
    bool IsUsbVolume(const std::wstring& root) override;
    bool FileExists(const std::wstring& path) override;
    bool ReadIniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                      std::wstring& value) override;
};
