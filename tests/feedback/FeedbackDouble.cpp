// A stand-in for the feedback library in the dialog tests: it exports the library's eleven entry points,
// writes one line per call to the file named by RZ_FEEDBACK_RECORD, and answers InitFreedbackDll and
// GetToolIsNewVersion with what RZ_FEEDBACK_INIT_RESULT and RZ_FEEDBACK_NEW_VERSION say (read at each call,
// so one test program can change them between cases). RZ_FEEDBACK_INFO_<n> fills string n of the record.
#define CORVANE_FEEDBACK_BUILD
#include <windows.h>

#include <string>

#include "libs/common/CUniqueHandle.h"
#include "libs/common/TextCodec.h"
#include "libs/CorvaneFeedbackInformation/CorvaneFeedbackInformation.h"

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
    if (length == 0 || length >= 1024) { return {}; }
    return value;
}

int EnvironmentNumber(const wchar_t* name, int fallback) noexcept {
    wchar_t value[32] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 32);
    if (length == 0 || length >= 32) { return fallback; }
    return _wtoi(value);
}

std::wstring Field(const wchar_t* value) { return value ? value : L"<null>"; }
std::wstring Field(int value) { return std::to_wstring(value); }

void Append(const std::wstring& path, const std::wstring& line) {
    const std::string utf8 = ToNarrow(line, CP_UTF8);
    CUniqueHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) { return; }
    DWORD written = 0;
    ::WriteFile(file.Get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// One line per call: the entry point's name and its arguments separated by '|', written as UTF-8 and
// appended at once, so that a test reading the file sees every call that has returned.
template <typename... Fields>
void Record(const wchar_t* name, const Fields&... fields) noexcept {
    try {
        const std::wstring path = Environment(L"RZ_FEEDBACK_RECORD");
        if (path.empty()) { return; }
        std::wstring line = name;
        ((line += L"|" + Field(fields)), ...);
        Append(path, line + L"\n");
    } catch (...) {
        // A record that cannot be written is missing from the file, which the test reading it notices.
    }
}

}  // namespace

extern "C" {

int __cdecl InitFreedbackDll(FeedbackInfo* info) {
    Record(L"InitFreedbackDll");
    if (!info) { return 0; }
    for (int i = 0; i < 6; ++i) {
        wchar_t name[32];
        wsprintfW(name, L"RZ_FEEDBACK_INFO_%d", i);
        if (::GetEnvironmentVariableW(name, info->text[i], 1024) >= 1024) { info->text[i][0] = L'\0'; }
    }
    return EnvironmentNumber(L"RZ_FEEDBACK_INIT_RESULT", 1);
}

int __cdecl FeedbackQuestion(const wchar_t* toolId, const wchar_t* version) {
    Record(L"FeedbackQuestion", toolId, version);
    return 1;
}

int __cdecl OpenUrl(const wchar_t* url) {
    Record(L"OpenUrl", url);
    return 1;
}

int __cdecl GetInterNetState(void) {
    Record(L"GetInterNetState");
    return 1;
}

int __cdecl CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind) {
    Record(L"CustomerFeedback", toolId, version, answerKind);
    return 1;
}

int __cdecl CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                               const wchar_t* timeText, const wchar_t* deviceText) {
    Record(L"CustomerFeedbackEx", toolId, version, answerKind, timeText, deviceText);
    return 1;
}

int __cdecl WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                          const wchar_t* timeText, const wchar_t* deviceText) {
    Record(L"WriteCustomerFeedbackInfoFile", toolId, version, answerKind, timeText, deviceText);
    return 1;
}

int __cdecl GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version) {
    Record(L"GetToolIsNewVersion", toolId, version);
    return EnvironmentNumber(L"RZ_FEEDBACK_NEW_VERSION", 0);
}

int __cdecl GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version) {
    Record(L"GetToolIsNewVersionDown", toolId, version);
    return 0;
}

int __cdecl OpenToolDownUrl(void) {
    Record(L"OpenToolDownUrl");
    return 1;
}

int __cdecl OpenUseAgreementUrl(void) {
    Record(L"OpenUseAgreementUrl");
    return 1;
}

}  // extern "C"
