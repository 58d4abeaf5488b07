#include "client/CSystemDrives.h"

#include <windows.h>
#include <winioctl.h>

#include "client/CHeldPath.h"
#include "libs/common/CUniqueHandle.h"

unsigned CSystemDrives::LogicalDriveStrings(unsigned size, wchar_t* buffer) {
    return GetLogicalDriveStringsW(size, buffer);
}

bool CSystemDrives::IsUsbVolume(const std::wstring& root) {
    if (root.empty()) { return false; }
    const std::wstring volume = std::wstring(L"\\\\?\\") + root[0] + L':';
    CUniqueHandle handle(CreateFileW(volume.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) { return false; }

    STORAGE_PROPERTY_QUERY query = {};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    // The fixed head of the descriptor is enough: it holds the bus type.
    STORAGE_DEVICE_DESCRIPTOR descriptor = {};
    static_assert(sizeof query == 12 && sizeof descriptor == 40);
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(handle.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                                    &descriptor, sizeof descriptor, &returned, nullptr);
    return ok && descriptor.BusType == BusTypeUsb;
}

bool CSystemDrives::FileExists(const std::wstring& path) { return CHeldPath::Open(path) != nullptr; }

bool CSystemDrives::ReadIniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                                 std::wstring& value) {
    // The path is held while the system reads the file by its name: nothing on it can be swapped for a link
    // meanwhile.
    const std::unique_ptr<CHeldPath> held = CHeldPath::Open(file);
    return held && ReadIniString(section, key, file.c_str(), value);
}
