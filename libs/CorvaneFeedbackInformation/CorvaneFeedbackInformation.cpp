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

namespace {

constexpr DWORD kSendDeadlineMs = 3000;

std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

CFeedbackConfig CurrentConfig() {
    CFeedbackConfig config;
    if (!CFeedbackConfig::Load(config)) {
        config = CFeedbackConfig();
    }
    return config;
}

// Posts one record. Should the answer come only after the deadline, the record (spooled meanwhile by the
// caller's onGiveUp) is taken out of the spool again, so that it is not sent twice.
CHttpClient::Response Post(const std::wstring& endpoint, const std::string& record,
                           std::function<void()> onGiveUp) {
    std::string id = CFeedbackRecord::IdOf(record);
    return CHttpClient::Request(L"POST", endpoint, record, kSendDeadlineMs, std::move(onGiveUp),
                                [id](const CHttpClient::Response& late) {
                                    if (late.Succeeded()) {
                                        CRecordSpool().Remove(id);
                                    }
                                });
}

void SendSpoolInBackground(const std::wstring& endpoint) {
    if (!CHttpClient::IsWebAddress(endpoint)) {
        return;
    }
    CDetachedTask::Run(
        [endpoint] {
            CRecordSpool spool;
            spool.SendPending([&](const std::string& record, const std::string&) {
                return Post(endpoint, record, {}).Succeeded();
            });
        },
        0);
}

int Deliver(const std::string& record) {
    CFeedbackConfig config = CurrentConfig();
    CRecordSpool spool;
    if (!CHttpClient::IsWebAddress(config.recordEndpoint)) {
        return spool.Append(record) ? 1 : 0;
    }
    bool gaveUp = false;
    bool spooled = false;
    CHttpClient::Response response = Post(config.recordEndpoint, record, [&] {
        gaveUp = true;
        spooled = spool.Append(record);
    });
    if (response.Succeeded()) {
        return 1;
    }
    if (!gaveUp) {
        spooled = spool.Append(record);
    }
    return spooled ? 1 : 0;
}

int OpenIfSet(const std::wstring& address) { return CAddressOpener::Open(address) ? 1 : 0; }

}  // namespace

extern "C" {

int __cdecl InitFreedbackDll(FeedbackInfo* info) {
    try {
        if (!info) {
            return 0;
        }
        CFeedbackConfig config;
        if (!CFeedbackConfig::Load(config)) {
            return 0;
        }
        for (int i = 0; i < 6; ++i) {
            size_t length = std::min<size_t>(config.infoText[i].size(), 1023);
            wmemcpy(info->text[i], config.infoText[i].c_str(), length);
            info->text[i][length] = L'\0';
        }
        SendSpoolInBackground(config.recordEndpoint);
        return 1;
    } catch (...) {
        return 0;
    }
}

int __cdecl FeedbackQuestion(const wchar_t* toolId, const wchar_t* version) {
    try {
        CFeedbackConfig config = CurrentConfig();
        if (config.feedbackPage.empty()) {
            return 0;
        }
        return OpenIfSet(CAddressOpener::WithToolQuery(config.feedbackPage, Text(toolId), Text(version)));
    } catch (...) {
        return 0;
    }
}

int __cdecl OpenUrl(const wchar_t* url) {
    try {
        return OpenIfSet(Text(url));
    } catch (...) {
        return 0;
    }
}

int __cdecl GetInterNetState(void) {
    try {
        DWORD flags = 0;
        return InternetGetConnectedState(&flags, 0) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int __cdecl CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind) {
    try {
        return Deliver(
            CFeedbackRecord::Make(Text(toolId), Text(version), answerKind, CFeedbackRecord::Now(), L""));
    } catch (...) {
        return 0;
    }
}

int __cdecl CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                               const wchar_t* timeText, const wchar_t* deviceText) {
    try {
        return Deliver(
            CFeedbackRecord::Make(Text(toolId), Text(version), answerKind, Text(timeText), Text(deviceText)));
    } catch (...) {
        return 0;
    }
}

int __cdecl WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                          const wchar_t* timeText, const wchar_t* deviceText) {
    try {
        CRecordSpool spool;
        return spool.Append(CFeedbackRecord::Make(Text(toolId), Text(version), answerKind, Text(timeText),
                                                  Text(deviceText)))
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

int __cdecl GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version) {
    try {
        return CUpdateCheck::NewerExists(CurrentConfig(), Text(toolId), Text(version)) ? 3 : 0;
    } catch (...) {
        return 0;
    }
}

int __cdecl GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version) {
    return GetToolIsNewVersion(toolId, version);
}

int __cdecl OpenToolDownUrl(void) {
    try {
        return OpenIfSet(CurrentConfig().downloadPage);
    } catch (...) {
        return 0;
    }
}

int __cdecl OpenUseAgreementUrl(void) {
    try {
        return OpenIfSet(CurrentConfig().infoText[1]);
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
