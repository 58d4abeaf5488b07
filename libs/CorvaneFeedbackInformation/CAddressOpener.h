#pragma once
// Opens web addresses with the user's browser through the desktop shell, with the user's rights; anything but
// an ordinary http(s) address is refused.
#include <string>

class CAddressOpener {
public:
    // True when the shell took the address. A web address that could not be opened is kept for
    // TakeUnopened (replacing any kept before); every other call forgets the kept one.
    static bool Open(const std::wstring& address);
    // The web address the last Open could not open, once; empty when it opened or refused its address.
    static std::wstring TakeUnopened();
    // `page` with tool=<toolId>&version=<version> added to its query, both percent-encoded as UTF-8.
    static std::wstring WithToolQuery(const std::wstring& page, const std::wstring& toolId,
                                      const std::wstring& version);
};
