#pragma once
// CServiceClientDetector: finds a Quillstone or Vireo service client on the USB drives and decodes the device
// type from its DeviceInfo.ini. The main content panel holds one and calls DetectServiceClient once at start.
#include <string>
#include <vector>

#include "client/CDeviceTypeCipher.h"
#include "client/CSettings.h"
#include "client/CSystemDrives.h"

class CServiceClientDetector {
public:
    // Device type when no client is found.
    static constexpr int kNoClient = 0;

    // The settings of this run and the machine's own drives.
    CServiceClientDetector();
    // For tests: other settings, other drives (drives must outlive the detector).
    CServiceClientDetector(const CSettings& settings, IDriveSystem& drives);
    CServiceClientDetector(const CServiceClientDetector&) = delete;
    CServiceClientDetector& operator=(const CServiceClientDetector&) = delete;

    // The device type of the first USB drive, in the system's drive order, that holds a client program with
    // its device file: the decoded number (1 Quillstone, 2 Vireo), else 0.
    int DetectServiceClient();
    // Appends the roots ("X:\") of the USB drives to list; true if at least one was appended.
    bool GetUsbDriveRoots(std::vector<std::wstring>& list);
    bool IsUsbVolume(const std::wstring& root);

private:
    int DecodeDeviceFile(const std::wstring& file);

    CSystemDrives m_systemDrives;
    IDriveSystem& m_drives;
    std::string m_deviceKey;
    CDeviceTypeCipher m_cipher;
};
