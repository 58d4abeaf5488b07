#include "libs/CorvaneFeedbackInformation/CAddressOpener.h"

#include <windows.h>

#include <mutex>
#include <utility>

#include "libs/common/CUnelevatedLauncher.h"
#include "libs/common/TextCodec.h"
#include "libs/common/WebAddress.h"

namespace {

std::mutex g_unopenedLock;
std::wstring g_unopened;  // guarded by g_unopenedLock

void KeepUnopened(const std::wstring& address) {
    std::lock_guard<std::mutex> lock(g_unopenedLock);
    g_unopened = address;
}

std::wstring PercentEncoded(const std::wstring& text) {
    const std::string utf8 = ToNarrow(text, CP_UTF8);
    std::wstring out;
    // The bytes must be unsigned for %02X to give two digits from 0x80 up: é is C3 A9 in UTF-8 and
    // becomes %C3%A9. Each escape fills the four-character buffer exactly, terminating null
    // included.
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
    if (!base.empty() && (base.back() == L'?' || base.back() == L'&')) { joiner = 0; }
    std::wstring query = L"tool=" + PercentEncoded(toolId) + L"&version=" + PercentEncoded(version);
    return base + (joiner ? std::wstring(1, joiner) : std::wstring()) + query + tail;
}

bool CAddressOpener::Open(const std::wstring& address) {
    // Through the desktop shell: the browser gets the user's rights, not the calling program's.
    const bool opened = CUnelevatedLauncher::OpenWebAddress(address);
    // Only a page worth visiting is kept for the program to show: never an address that was refused.
    KeepUnopened(!opened && web_address::IsWebAddress(address) ? address : std::wstring());
    return opened;
}

std::wstring CAddressOpener::TakeUnopened() {
    std::lock_guard<std::mutex> lock(g_unopenedLock);
    return std::exchange(g_unopened, std::wstring());
}
