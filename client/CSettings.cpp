#include "client/CSettings.h"

#include <windows.h>

#include "client/IniFile.h"
#include "libs/common/ModulePath.h"

#if !defined(REZAZAZU_PING_HOST) || !defined(REZAZAZU_DEVICE_KEY) || !defined(REZAZAZU_COUNTER_BLOCK)
#error "The build configuration defines the default settings (client/CMakeLists.txt)"
#endif

static_assert(sizeof(REZAZAZU_DEVICE_KEY) == CSettings::kDeviceKeyLength + 1,
              "the device key has 18 characters");
static_assert(sizeof(REZAZAZU_COUNTER_BLOCK) == 33, "the counter block has 32 hexadecimal digits");

namespace {

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') { return c - L'0'; }
    if (c >= L'a' && c <= L'f') { return c - L'a' + 10; }
    if (c >= L'A' && c <= L'F') { return c - L'A' + 10; }
    return -1;
}

}  // namespace

CSettings::CSettings() {
    // The build configuration checks the defaults, so these parses cannot fail.
    ParseHost(L"" REZAZAZU_PING_HOST, m_pingHost);
    ParseDeviceKey(L"" REZAZAZU_DEVICE_KEY, m_deviceKey);
    ParseCounterBlock(L"" REZAZAZU_COUNTER_BLOCK, m_counterBlock);
}

CSettings::CSettings(const std::wstring& iniPath) : CSettings() {
    std::wstring value;
    if (ReadIniString(kSection, L"PingHost", iniPath.c_str(), value)) { ParseHost(value, m_pingHost); }
    value.clear();
    if (ReadIniString(kSection, L"DeviceKey", iniPath.c_str(), value)) { ParseDeviceKey(value, m_deviceKey); }
    value.clear();
    if (ReadIniString(kSection, L"CounterBlock", iniPath.c_str(), value)) {
        ParseCounterBlock(value, m_counterBlock);
    }
}

const CSettings& CSettings::Program() {
    static const CSettings settings(ProgramIniPath());
    return settings;
}

std::wstring CSettings::ProgramIniPath() {
    std::wstring path = ModulePath(nullptr);
    if (path.empty()) { return kFileName; }
    path.resize(path.find_last_of(L"\\/") + 1);  // npos + 1 == 0: no folder at all
    return path + kFileName;
}

bool CSettings::ParseHost(const std::wstring& text, std::string& host) {
    // The host ends up on a console command line: anything but a plain name or address could run more. No
    // ':' either: the network check pings over IPv4 ("ping -4"), because only IPv4 echo replies carry "TTL=",
    // so an IPv6 address would end every run in "no network".
    if (text.empty() || text.size() > 253 || text[0] == L'-') { return false; }
    std::string parsed;
    for (wchar_t c : text) {
        const bool allowed = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                             (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
        if (!allowed) { return false; }
        parsed += static_cast<char>(c);
    }
    host = parsed;
    return true;
}

bool CSettings::ParseDeviceKey(const std::wstring& text, std::string& key) {
    if (text.size() != kDeviceKeyLength) { return false; }
    std::string parsed;
    for (wchar_t c : text) {
        if (c < 0x20 || c > 0x7e) { return false; }
        parsed += static_cast<char>(c);
    }
    key = parsed;
    return true;
}

bool CSettings::ParseCounterBlock(const std::wstring& text, CDeviceTypeCipher::CounterBlock& block) {
    if (text.size() != 2 * block.size()) { return false; }
    CDeviceTypeCipher::CounterBlock parsed{};
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) { return false; }
        parsed[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    block = parsed;
    return true;
}
