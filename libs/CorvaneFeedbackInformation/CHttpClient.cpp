#include "libs/CorvaneFeedbackInformation/CHttpClient.h"

#include <winhttp.h>

#include <memory>
#include <vector>

#include "libs/CorvaneFeedbackInformation/CDetachedTask.h"
#include "libs/common/WebAddress.h"
#include "libs/common/Trace.h"

namespace {

constexpr size_t kMaxBody = 256 * 1024;
constexpr DWORD kPhaseTimeoutMs = 15000;
// WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3, which older headers lack; a system that does not know it refuses the
// option, and TLS 1.2 alone is asked for then.
constexpr DWORD kSecureProtocolTls13 = 0x00002000;

// Closes a WinHTTP handle when it goes.
class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~CInternetHandle() {
        if (m_handle) { WinHttpCloseHandle(m_handle); }
    }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;
    HINTERNET Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HINTERNET m_handle;
};

// What the caller and the worker share: whoever comes second sees what the first did.
struct SharedCall {
    SRWLOCK lock = SRWLOCK_INIT;
    bool done = false;
    bool abandoned = false;
    CHttpClient::Response response;
    std::function<void(const CHttpClient::Response&)> onLateResponse;
};

}  // namespace

bool CHttpClient::IsWebAddress(const std::wstring& text) { return web_address::IsWebAddress(text); }

CHttpClient::Response CHttpClient::Exchange(const std::wstring& method, const std::wstring& url,
                                            const std::string& body, DWORD phaseTimeoutMs) {
    Response response;
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    if (!IsWebAddress(url) || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) {
        return response;
    }
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) { path = L"/"; }

    CInternetHandle session(WinHttpOpen(L"CorvaneFeedbackInformation/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                        WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) { return response; }
    int timeout = static_cast<int>(phaseTimeoutMs);
    WinHttpSetTimeouts(session.Get(), timeout, timeout, timeout, timeout);
    // TLS 1.2 (and 1.3 where the system knows it) explicitly: Windows 7's default offers neither.
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | kSecureProtocolTls13;
    if (!WinHttpSetOption(session.Get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
        protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(session.Get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    }
    CInternetHandle connection(WinHttpConnect(session.Get(), host.c_str(), parts.nPort, 0));
    if (!connection) { return response; }
    DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    CInternetHandle request(WinHttpOpenRequest(connection.Get(), method.c_str(), path.c_str(), nullptr,
                                               WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!request) { return response; }
    if (flags & WINHTTP_FLAG_SECURE) {
        DWORD revocation = WINHTTP_ENABLE_SSL_REVOCATION;
        WinHttpSetOption(request.Get(), WINHTTP_OPTION_ENABLE_FEATURE, &revocation, sizeof revocation);
    }
    // No redirect is ever followed: a POST would be resent as a GET without its body, and the target's 2xx
    // would then count as a delivery; a GET of the update manifest would take it from wherever the first
    // server points. A 3xx is answered as it is: no delivery, no manifest. Without the option set nothing
    // is sent.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!WinHttpSetOption(request.Get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never)) {
        return response;
    }
    const wchar_t* headers =
        body.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : L"Content-Type: application/json; charset=utf-8\r\n";
    if (!WinHttpSendRequest(request.Get(), headers, body.empty() ? 0 : static_cast<DWORD>(-1L),
                            body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data()),
                            static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0) ||
        !WinHttpReceiveResponse(request.Get(), nullptr)) {
        return response;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        return response;
    }
    std::vector<char> buffer(16 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!WinHttpReadData(request.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got)) {
            return response;
        }
        if (got == 0) { break; }
        if (response.body.size() + got > kMaxBody) { return response; }
        response.body.append(buffer.data(), got);
    }
    response.status = status;
    response.answered = true;
    return response;
}

CHttpClient::Response CHttpClient::Request(const std::wstring& method, const std::wstring& url,
                                           const std::string& body, DWORD deadlineMs,
                                           std::function<void()> onGiveUp,
                                           std::function<void(const Response&)> onLateResponse) {
    auto call = std::make_shared<SharedCall>();
    call->onLateResponse = std::move(onLateResponse);
    // The exchange may go on after the caller stopped waiting, so that a late answer is still seen (and a
    // record the caller spooled is taken back); its own phase time-outs end it eventually.
    bool started = false;
    CDetachedTask::Run(
        [call, method, url, body] {
            Response response = Exchange(method, url, body, kPhaseTimeoutMs);
            AcquireSRWLockExclusive(&call->lock);
            call->done = true;
            call->response = response;
            if (call->abandoned && call->onLateResponse) {
                try {
                    call->onLateResponse(response);
                } catch (...) {}
            }
            ReleaseSRWLockExclusive(&call->lock);
        },
        deadlineMs, &started);
    if (!started) {
        trace::Write(L"feedback library: request not started");
        if (onGiveUp) { onGiveUp(); }
        return {};
    }
    AcquireSRWLockExclusive(&call->lock);
    Response response;
    if (call->done) {
        response = call->response;
    } else {
        call->abandoned = true;
        if (onGiveUp) {
            try {
                onGiveUp();
            } catch (...) {}
        }
    }
    ReleaseSRWLockExclusive(&call->lock);
    return response;
}
