#include "libs/CorvaneFeedbackInformation/CFeedbackConfig.h"

#include <windows.h>

#include <vector>

#include "libs/common/CUniqueHandle.h"
#include "libs/common/ModulePath.h"
#include "libs/common/Trace.h"

namespace {

constexpr DWORD kValueSize = 1024;

std::wstring ReadValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    wchar_t value[kValueSize] = {};
    // The returned length leaves out the null, and a cut value reports 1023. A value of exactly
    // 1023 characters looks the same, so the longest one accepted has 1022.
    DWORD length = GetPrivateProfileStringW(section, key, L"", value, kValueSize, file.c_str());
    // A value that does not fit would be cut short: an address cut short is a wrong address, so none is used.
    if (length >= kValueSize - 1) {
        trace::Write(L"feedback library: setting ", key, L" too long, not used");
        return {};
    }
    return std::wstring(value, length);
}

}  // namespace

std::wstring CFeedbackConfig::LibraryFolder() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CFeedbackConfig::LibraryFolder), &self);
    const std::wstring folder = ModuleFolder(self);
    if (folder.empty()) { trace::Write(L"feedback library: own file name not read"); }
    return folder.empty() ? folder : folder + L'\\';
}

bool CFeedbackConfig::IsNetworkPath(const std::wstring& path) {
    auto isSlash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    // Either slash may stand in either place, so "/\server" counts too, and so does any path
    // starting with \\?\, even one to a local drive.
    return path.size() >= 2 && isSlash(path[0]) && isSlash(path[1]);
}

bool CFeedbackConfig::Load(CFeedbackConfig& config) {
    config = CFeedbackConfig();
    std::wstring file;
    bool explicitFile = false;
#ifdef CORVANE_FEEDBACK_TEST_SETTINGS
    wchar_t named[MAX_PATH * 2] = {};
    DWORD namedLength = GetEnvironmentVariableW(L"CORVANE_FEEDBACK_INI", named, MAX_PATH * 2);
    explicitFile = namedLength > 0 && namedLength < MAX_PATH * 2;
    if (explicitFile) {
        file = named;
        if (IsNetworkPath(file)) {
            trace::Write(L"feedback library: settings file on a network path refused");
            return false;
        }
    }
#endif
    if (!explicitFile) {
        file = LibraryFolder() + L"CorvaneFeedbackInformation.ini";
        if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND) {
            return true;  // no settings: every address stays empty
        }
    }
    // The profile functions report no errors: prove first that the file can be read.
    CUniqueHandle probe(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) {
        trace::Write(L"feedback library: settings file not opened, error ", ::GetLastError());
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        wchar_t key[8];
        swprintf(key, 8, L"Text%d", i);
        config.infoText[i] = ReadValue(file, L"Info", key);
    }
    config.feedbackPage = ReadValue(file, L"Service", L"FeedbackPage");
    config.downloadPage = ReadValue(file, L"Service", L"DownloadPage");
    config.updateManifest = ReadValue(file, L"Service", L"UpdateManifest");
    if (IsNetworkPath(config.updateManifest)) { config.updateManifest.clear(); }
    config.recordEndpoint = ReadValue(file, L"Service", L"RecordEndpoint");
    return true;
}
