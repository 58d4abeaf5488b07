#include "client/CServiceClientDetector.h"

#include <cstdlib>

#include "client/IniFile.h"
#include "client/TextConversion.h"

namespace {

struct ClientFiles {
    const wchar_t* program;
    const wchar_t* deviceFile;
};

// Examined in this order on every drive.
constexpr ClientFiles kClients[] = {
    {L"QS\\Quillstone\\QuillstoneClient.exe", L"QS\\Quillstone\\DeviceInfo.ini"},
    {L"Vireo\\VireoKey\\VireoClient.exe", L"Vireo\\VireoKey\\DeviceInfo.ini"},
};

constexpr unsigned kDriveBufferChars = 1024;
constexpr std::size_t kPlaintextBufferBytes = 1024;

}  // namespace

CServiceClientDetector::CServiceClientDetector()
    : CServiceClientDetector(CSettings::Program(), m_systemDrives) {}

CServiceClientDetector::CServiceClientDetector(const CSettings& settings, IDriveSystem& drives)
    : m_drives(drives), m_deviceKey(settings.DeviceKey()), m_cipher(settings.CounterBlock()) {}

int CServiceClientDetector::DetectServiceClient() {
    std::vector<std::wstring> roots;
    if (!GetUsbDriveRoots(roots)) { return kNoClient; }
    for (const std::wstring& root : roots) {
        for (const ClientFiles& client : kClients) {
            if (!m_drives.FileExists(root + client.program)) { continue; }
            // A drive with the program but without its device file is passed over, other client included.
            const std::wstring deviceFile = root + client.deviceFile;
            if (m_drives.FileExists(deviceFile)) { return DecodeDeviceFile(deviceFile); }
            break;
        }
    }
    return kNoClient;
}

bool CServiceClientDetector::GetUsbDriveRoots(std::vector<std::wstring>& list) {
    std::vector<wchar_t> buffer(kDriveBufferChars, L'\0');
    const unsigned length = m_drives.LogicalDriveStrings(kDriveBufferChars - 1, buffer.data());
    // Each entry is "X:\" and its zero.
    for (unsigned position = 0; position < length && position + 3 <= kDriveBufferChars - 1; position += 4) {
        std::wstring root(buffer.data() + position, 3);
        if (IsUsbVolume(root)) { list.push_back(std::move(root)); }
    }
    return !list.empty();
}

bool CServiceClientDetector::IsUsbVolume(const std::wstring& root) { return m_drives.IsUsbVolume(root); }

int CServiceClientDetector::DecodeDeviceFile(const std::wstring& file) {
    std::wstring value;
    m_drives.ReadIniValue(file, L"DeviceType", L"Type", value);
    const std::string text = WideToNarrow(value);
    std::vector<char> plaintext(kPlaintextBufferBytes, '\0');
    m_cipher.DecryptDeviceTypeText(text.c_str(), plaintext.data(), plaintext.size(), m_deviceKey.c_str());
    // The plaintext is read up to its first zero byte; the last byte of the buffer always stays zero.
    plaintext.back() = '\0';
    return _wtoi(NarrowToWide(plaintext.data()).c_str());
}
