#pragma once
// Where the fake servicing tools find their scenario: a value under HKLM in the test bench's own Wine prefix,
// naming the scenario file. The tools the program starts get a fixed environment made by the program, so an
// environment variable would never reach them; the registry of the prefix does, and only the test bench
// writes this key. Read and written in the native (64-bit) view, whatever the bitness of the process.
#include <windows.h>

#include <string>

namespace fakes {

inline constexpr const wchar_t* kScenarioKey = L"Software\\rezazazu test bench";
inline constexpr const wchar_t* kScenarioValue = L"FakeScenario";

// The scenario file named for the fakes; empty when none is.
inline std::wstring ScenarioPath() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScenarioKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
        return {};
    }
    wchar_t path[MAX_PATH * 2] = {};
    DWORD type = 0;
    DWORD bytes = sizeof path - sizeof(wchar_t);
    const LSTATUS status =
        ::RegQueryValueExW(key, kScenarioValue, nullptr, &type, reinterpret_cast<BYTE*>(path), &bytes);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_SZ ? std::wstring(path) : std::wstring();
}

// Names `path` as the scenario (empty: none). True when the prefix's registry took it.
inline bool SetScenarioPath(const std::wstring& path) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kScenarioKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                          nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS status =
        path.empty()
            ? ::RegDeleteValueW(key, kScenarioValue)
            : ::RegSetValueExW(key, kScenarioValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                               static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS || (path.empty() && status == ERROR_FILE_NOT_FOUND);
}

}  // namespace fakes
