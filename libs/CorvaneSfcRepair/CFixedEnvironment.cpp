#include "libs/CorvaneSfcRepair/CFixedEnvironment.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <memory>

#include "libs/common/CUniqueHandle.h"
#include "libs/common/ChildEnvironment.h"

namespace {

// Needs `at` to be no greater than the text's size, or the unsigned subtraction wraps;
// ExpandSystemPath calls it only inside its loop, where that holds.
bool StartsWithNoCase(const std::wstring& text, size_t at, const std::wstring& prefix) {
    return text.size() - at >= prefix.size() &&
           ::CompareStringOrdinal(text.c_str() + at, static_cast<int>(prefix.size()), prefix.c_str(),
                                  static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

// A text value of HKLM in the native registry view (a 32-bit process would otherwise read its own copy of
// SOFTWARE, where Program Files is the x86 one). Empty when missing or not text.
std::wstring MachineText(const wchar_t* key, const wchar_t* name, const std::wstring& windowsFolder) {
    CUniqueKey handle;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, handle.Receive()) !=
        ERROR_SUCCESS) {
        return {};
    }
    std::wstring text;
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegQueryValueExW(handle.Get(), name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0 && bytes < 64 * 1024) {
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        if (::RegQueryValueExW(handle.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                               &bytes) == ERROR_SUCCESS) {
            text = buffer.data();
        }
    }
    handle.Reset();
    // Expanded by the library alone: the usual expansion would take the values from this process's
    // environment.
    return type == REG_EXPAND_SZ ? CFixedEnvironment::ExpandSystemPath(text, windowsFolder) : text;
}

std::wstring TokenUserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) { return {}; }
    CUniqueHandle owned(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) { return {}; }
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) { return {}; }
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        return {};
    }
    std::wstring sid = text;
    ::LocalFree(text);
    return sid;
}

const wchar_t* ArchitectureName(WORD architecture) {
    switch (architecture) {
        case PROCESSOR_ARCHITECTURE_AMD64:
            return L"AMD64";
        case PROCESSOR_ARCHITECTURE_INTEL:
            return L"x86";
        case PROCESSOR_ARCHITECTURE_ARM64:
            return L"ARM64";
        case PROCESSOR_ARCHITECTURE_ARM:
            return L"ARM";
        case PROCESSOR_ARCHITECTURE_IA64:
            return L"IA64";
        default:
            // Empty for an unknown architecture, so that Variables leaves PROCESSOR_ARCHITECTURE
            // out.
            return L"";
    }
}

}  // namespace

std::vector<std::wstring> CFixedEnvironment::Variables(const Facts& facts) {
    std::vector<std::wstring> variables;
    const auto add = [&](const wchar_t* name, const std::wstring& value) {
        if (!value.empty()) { variables.push_back(std::wstring(name) + L"=" + value); }
    };
    const std::wstring& windows = facts.windowsFolder;
    const std::wstring& system = facts.systemFolder;
    add(L"SystemRoot", windows);
    add(L"windir", windows);
    if (windows.size() >= 2 && windows[1] == L':') { add(L"SystemDrive", windows.substr(0, 2)); }
    if (!system.empty()) {
        add(L"ComSpec", system + L"\\cmd.exe");
        // Only folders that administrators alone may change, and only programs (no scripts) found there.
        add(L"Path",
            system + L";" + (windows.empty() ? std::wstring() : windows + L";") + system + L"\\Wbem");
    }
    add(L"PATHEXT", L".COM;.EXE");
    if (!windows.empty()) {
        add(L"TEMP", windows + L"\\Temp");
        add(L"TMP", windows + L"\\Temp");
    }
    add(L"NoDefaultCurrentDirectoryInExePath", L"1");
    add(L"OS", L"Windows_NT");
    add(L"COMPUTERNAME", facts.computerName);
    add(L"USERNAME", facts.userName);
    add(L"USERPROFILE", facts.userProfile);
    add(L"ProgramData", facts.programData);
    add(L"ALLUSERSPROFILE", facts.programData);
    add(L"PUBLIC", facts.publicFolder);
    add(L"ProgramFiles", facts.programFiles);
    add(L"ProgramFiles(x86)", facts.programFilesX86);
    add(L"ProgramW6432", facts.programW6432);
    add(L"CommonProgramFiles", facts.commonProgramFiles);
    add(L"CommonProgramFiles(x86)", facts.commonProgramFilesX86);
    add(L"CommonProgramW6432", facts.commonProgramW6432);
    if (facts.processors > 0) { add(L"NUMBER_OF_PROCESSORS", std::to_wstring(facts.processors)); }
    add(L"PROCESSOR_ARCHITECTURE", facts.processorArchitecture);
    add(L"PROCESSOR_IDENTIFIER", facts.processorIdentifier);
    add(L"PROCESSOR_LEVEL", facts.processorLevel);
    add(L"PROCESSOR_REVISION", facts.processorRevision);

    const auto name = [](const std::wstring& variable) { return variable.substr(0, variable.find(L'=')); };
    std::sort(variables.begin(), variables.end(), [&](const std::wstring& a, const std::wstring& b) {
        const std::wstring left = name(a);
        const std::wstring right = name(b);
        return ::CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                      static_cast<int>(right.size()), TRUE) == CSTR_LESS_THAN;
    });
    return variables;
}

std::vector<wchar_t> CFixedEnvironment::Block(const Facts& facts) {
    std::vector<wchar_t> block;
    for (const std::wstring& variable : Variables(facts)) {
        block.insert(block.end(), variable.begin(), variable.end());
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    if (block.size() == 1) { block.push_back(L'\0'); }
    return block;
}

// Knows only the two names below, in any letter case. With C:\Windows, %SystemDrive%\ProgramData
// becomes C:\ProgramData. The scan moves over `text` only, so inserted folder text is not expanded
// again.
std::wstring CFixedEnvironment::ExpandSystemPath(const std::wstring& text,
                                                 const std::wstring& windowsFolder) {
    static const std::wstring kDrive = L"%SystemDrive%";
    static const std::wstring kRoot = L"%SystemRoot%";
    std::wstring result;
    for (size_t at = 0; at < text.size();) {
        if (text[at] != L'%') {
            result += text[at++];
        } else if (StartsWithNoCase(text, at, kDrive) && windowsFolder.size() >= 2 &&
                   windowsFolder[1] == L':') {
            result += windowsFolder.substr(0, 2);
            at += kDrive.size();
        } else if (StartsWithNoCase(text, at, kRoot) && !windowsFolder.empty()) {
            result += windowsFolder;
            at += kRoot.size();
        } else {
            // Any other percent sign, even a single one, or a missing Windows folder discards the
            // whole value, so the variable is left out instead of carrying an unexpanded name.
            return {};
        }
    }
    return result;
}

CFixedEnvironment::Facts CFixedEnvironment::FromSystem() {
    Facts facts;
    facts.windowsFolder = ReportedWindowsFolder();
    facts.systemFolder = ReportedSystemFolder();
    const std::wstring& windows = facts.windowsFolder;

    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerLength = MAX_COMPUTERNAME_LENGTH + 1;
    if (::GetComputerNameW(computer, &computerLength)) {
        facts.computerName.assign(computer, computerLength);
    }
    wchar_t user[257] = {};
    DWORD userLength = 257;
    if (::GetUserNameW(user, &userLength) && userLength > 0) { facts.userName = user; }

    const wchar_t* const profiles = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    const std::wstring sid = TokenUserSid();
    if (!sid.empty()) {
        facts.userProfile =
            MachineText((std::wstring(profiles) + L"\\" + sid).c_str(), L"ProfileImagePath", windows);
    }
    facts.programData = MachineText(profiles, L"ProgramData", windows);
    facts.publicFolder = MachineText(profiles, L"Public", windows);

    const wchar_t* const current = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    facts.programFiles = MachineText(current, L"ProgramFilesDir", windows);
    facts.programFilesX86 = MachineText(current, L"ProgramFilesDir (x86)", windows);
    facts.programW6432 = MachineText(current, L"ProgramW6432Dir", windows);
    facts.commonProgramFiles = MachineText(current, L"CommonFilesDir", windows);
    facts.commonProgramFilesX86 = MachineText(current, L"CommonFilesDir (x86)", windows);
    facts.commonProgramW6432 = MachineText(current, L"CommonW6432Dir", windows);

    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    facts.processors = info.dwNumberOfProcessors;
    facts.processorArchitecture = ArchitectureName(info.wProcessorArchitecture);
    facts.processorLevel = std::to_wstring(info.wProcessorLevel);
    wchar_t revision[8] = {};
    swprintf(revision, 8, L"%04x", static_cast<unsigned>(info.wProcessorRevision));
    facts.processorRevision = revision;
    facts.processorIdentifier =
        MachineText(L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                    L"PROCESSOR_IDENTIFIER", windows);
    return facts;
}
