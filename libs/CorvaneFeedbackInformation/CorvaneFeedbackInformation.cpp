// Entry points of CorvaneFeedbackInformation.dll. Each one catches everything: no exception leaves the
// library.
#include "libs/CorvaneFeedbackInformation/CorvaneFeedbackInformation.h"

#include <windows.h>
#include <wininet.h>

#include <string>

#include "libs/CorvaneFeedbackInformation/CAddressOpener.h"
#include "libs/CorvaneFeedbackInformation/CDetachedTask.h"
#include "libs/CorvaneFeedbackInformation/CFeedbackConfig.h"
#include "libs/CorvaneFeedbackInformation/CFeedbackRecord.h"
#include "libs/CorvaneFeedbackInformation/CHttpClient.h"
#include "libs/CorvaneFeedbackInformation/CRecordSpool.h"
#include "libs/CorvaneFeedbackInformation/CUpdateCheck.h"
#include "libs/common/Trace.h"

namespace {

constexpr DWORD kSendDeadlineMs = 3000;

std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

CFeedbackConfig CurrentConfig() {
    CFeedbackConfig config;
    if (!CFeedbackConfig::Load(config)) { config = CFeedbackConfig(); }
    return config;
}

CRecordSpool::Outcome OutcomeOf(const CHttpClient::Response& response) {
    if (response.Succeeded()) { return CRecordSpool::Outcome::Delivered; }
    return response.Refused() ? CRecordSpool::Outcome::Refused : CRecordSpool::Outcome::Failed;
}

// Posts one record that is in the spool. Should the answer come only after the deadline, the record is taken
// out of the spool then, if the collector took it, so that it is not sent again.
CHttpClient::Response Post(const std::wstring& endpoint, const std::string& record) {
    std::string id = CFeedbackRecord::IdOf(record);
    return CHttpClient::Request(L"POST", endpoint, record, kSendDeadlineMs, {},
                                [id](const CHttpClient::Response& late) {
                                    if (late.Succeeded()) { CRecordSpool().Remove(id); }
                                });
}

void SendSpoolInBackground(const std::wstring& endpoint) {
    if (!CHttpClient::IsWebAddress(endpoint)) { return; }
    CDetachedTask::Run(
        [endpoint] {
            CRecordSpool spool;
            spool.SendPending([&](const std::string& record, const std::string&) {
                return OutcomeOf(Post(endpoint, record));
            });
        },
        0);
}

// 1 when the record was delivered or is kept for a later start; 0 when no collector is configured or the
// record could be neither sent nor kept.
int Deliver(const std::string& record) {
    CFeedbackConfig config = CurrentConfig();
    // Without a collector a record could never be sent: none is kept.
    if (!CHttpClient::IsWebAddress(config.recordEndpoint)) {
        trace::Write(L"feedback library: no collector configured, record neither sent nor kept");
        return 0;
    }
    // Kept before it is sent, and taken out once delivered: whatever ends the call or the program meanwhile
    // (the tool closing, a crash, a kill), the record is sent at the next start.
    CRecordSpool spool;
    const bool spooled = spool.Append(record);
    if (Post(config.recordEndpoint, record).Succeeded()) {
        spool.Remove(CFeedbackRecord::IdOf(record));
        return 1;
    }
    trace::Write(L"feedback library: record not sent, ", spooled ? L"kept for later" : L"not kept");
    return spooled ? 1 : 0;
}

int OpenIfSet(const std::wstring& address) { return CAddressOpener::Open(address) ? 1 : 0; }

}  // namespace

extern "C" {

int __cdecl InitFreedbackDll(FeedbackInfo* info) {
    try {
        if (!info) { return 0; }
        CFeedbackConfig config;
        if (!CFeedbackConfig::Load(config)) {
            trace::Write(L"feedback library: settings not loaded");
            return 0;
        }
        for (int i = 0; i < 6; ++i) {
            size_t length = std::min<size_t>(config.infoText[i].size(), 1023);
            wmemcpy(info->text[i], config.infoText[i].c_str(), length);
            info->text[i][length] = L'\0';
        }
        SendSpoolInBackground(config.recordEndpoint);
        return 1;
    } catch (...) { return 0; }
}

int __cdecl FeedbackQuestion(const wchar_t* toolId, const wchar_t* version) {
    try {
        CFeedbackConfig config = CurrentConfig();
        if (config.feedbackPage.empty()) {
            // No page to open: nothing of an earlier call is reported as this call's page.
            static_cast<void>(CAddressOpener::TakeUnopened());
            return 0;
        }
        return OpenIfSet(CAddressOpener::WithToolQuery(config.feedbackPage, Text(toolId), Text(version)));
    } catch (...) { return 0; }
}

int __cdecl OpenUrl(const wchar_t* url) {
    try {
        return OpenIfSet(Text(url));
    } catch (...) { return 0; }
}

int __cdecl GetInterNetState(void) {
    try {
        DWORD flags = 0;
        return InternetGetConnectedState(&flags, 0) ? 1 : 0;
    } catch (...) { return 0; }
}

int __cdecl CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind) {
    try {
        return Deliver(
            CFeedbackRecord::Make(Text(toolId), Text(version), answerKind, CFeedbackRecord::Now(), L""));
    } catch (...) { return 0; }
}

int __cdecl CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                               const wchar_t* timeText, const wchar_t* deviceText) {
    try {
        return Deliver(
            CFeedbackRecord::Make(Text(toolId), Text(version), answerKind, Text(timeText), Text(deviceText)));
    } catch (...) { return 0; }
}

int __cdecl WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                          const wchar_t* timeText, const wchar_t* deviceText) {
    try {
        // Kept only for a collector that will take it at a later start.
        if (!CHttpClient::IsWebAddress(CurrentConfig().recordEndpoint)) { return 0; }
        CRecordSpool spool;
        return spool.Append(CFeedbackRecord::Make(Text(toolId), Text(version), answerKind, Text(timeText),
                                                  Text(deviceText)))
                   ? 1
                   : 0;
    } catch (...) { return 0; }
}

int __cdecl GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version) {
    try {
        return CUpdateCheck::NewerExists(CurrentConfig(), Text(toolId), Text(version)) ? 3 : 0;
    } catch (...) { return 0; }
}

int __cdecl GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version) {
    return GetToolIsNewVersion(toolId, version);
}

int __cdecl OpenToolDownUrl(void) {
    try {
        return OpenIfSet(CurrentConfig().downloadPage);
    } catch (...) { return 0; }
}

int __cdecl OpenUseAgreementUrl(void) {
    try {
        return OpenIfSet(CurrentConfig().infoText[1]);
    } catch (...) { return 0; }
}

int __cdecl GetUnopenedUrl(wchar_t* buffer, int capacity) {
    try {
        const std::wstring address = CAddressOpener::TakeUnopened();
        if (address.empty() || !buffer || capacity <= 0 || address.size() >= static_cast<size_t>(capacity)) {
            return 0;
        }
        wmemcpy(buffer, address.c_str(), address.size() + 1);
        return static_cast<int>(address.size());
    } catch (...) { return 0; }
}

}  // extern "C"
