#include "libs/CorvaneFeedbackInformation/CAddressOpener.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "libs/CorvaneFeedbackInformation/CHttpClient.h"

namespace {

std::wstring PercentEncoded(const std::wstring& text) {
    std::string utf8;
    if (!text.empty()) {
        int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
        utf8.resize(n > 0 ? n : 0);
        if (n > 0) {
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n,
                                nullptr, nullptr);
        }
    }
    std::wstring out;
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            wchar_t escaped[4];
            swprintf(escaped, 4, L"%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

std::wstring CAddressOpener::WithToolQuery(const std::wstring& page, const std::wstring& toolId,
                                           const std::wstring& version) {
    size_t fragment = page.find(L'#');
    std::wstring base = page.substr(0, fragment);
    std::wstring tail = fragment == std::wstring::npos ? std::wstring() : page.substr(fragment);
    wchar_t joiner = base.find(L'?') == std::wstring::npos ? L'?' : L'&';
    if (!base.empty() && (base.back() == L'?' || base.back() == L'&')) {
        joiner = 0;
    }
    std::wstring query = L"tool=" + PercentEncoded(toolId) + L"&version=" + PercentEncoded(version);
    return base + (joiner ? std::wstring(1, joiner) : std::wstring()) + query + tail;
}

bool CAddressOpener::Open(const std::wstring& address) {
    if (!CHttpClient::IsWebAddress(address)) {
        return false;
    }
    // The shell may hand the address to a COM server; it wants COM on the calling thread.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    HINSTANCE result = ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return reinterpret_cast<INT_PTR>(result) > 32;
}
