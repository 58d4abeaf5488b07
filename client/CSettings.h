#pragma once
// CSettings: the system's settings (network check host, device key, initial counter block) with the
// defaults built into the program, overridden by an optional rezazazu.ini beside the program.
#include <string>

#include "client/CDeviceTypeCipher.h"

class CSettings {
public:
    static constexpr wchar_t kFileName[] = L"rezazazu.ini";
    static constexpr wchar_t kSection[] = L"Settings";
    static constexpr std::size_t kDeviceKeyLength = 18;

    // The built-in defaults.
    CSettings();
    // The defaults, with every well-formed value of iniPath in their place; a missing file changes nothing.
    explicit CSettings(const std::wstring& iniPath);

    // The settings of this run: rezazazu.ini in the program's folder, read at the first call.
    static const CSettings& Program();
    // Full path of rezazazu.ini in the folder of the running program.
    static std::wstring ProgramIniPath();

    // Host name or IPv4 address for "ping -4 <host>": ASCII letters, digits, '.', '-' only, never starting
    // with '-'.
    const std::string& PingHost() const { return m_pingHost; }
    // 18 ASCII characters shared with the service clients; the first 16 bytes are the AES-128 key.
    const std::string& DeviceKey() const { return m_deviceKey; }
    const CDeviceTypeCipher::CounterBlock& CounterBlock() const { return m_counterBlock; }

    static bool ParseHost(const std::wstring& text, std::string& host);
    static bool ParseDeviceKey(const std::wstring& text, std::string& key);
    // 32 hexadecimal digits, byte 0 first.
    static bool ParseCounterBlock(const std::wstring& text, CDeviceTypeCipher::CounterBlock& block);

private:
    std::string m_pingHost;
    std::string m_deviceKey;
    CDeviceTypeCipher::CounterBlock m_counterBlock{};
};
