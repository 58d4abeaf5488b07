#pragma once
// Opens web addresses with the user's browser through the desktop shell, with the user's rights; anything but
// an ordinary http(s) address is refused.
#include <string>

class CAddressOpener {
public:
    // True when the shell took the address.
    static bool Open(const std::wstring& address);
    // `page` with tool=<toolId>&version=<version> added to its query, both percent-encoded as UTF-8.
    static std::wstring WithToolQuery(const std::wstring& page, const std::wstring& toolId,
                                      const std::wstring& version);
};
