#pragma once
// ArgumentList: splits and joins command lines by the rules Windows programs use to read their arguments.
#include <string>
#include <string_view>
#include <vector>

namespace windriver {

class ArgumentList {
public:
    // Whitespace separates arguments; double quotes group; backslashes are literal unless they precede a
    // quote (2n backslashes + quote: n backslashes and a grouping quote; 2n+1: n backslashes and a quote).
    static std::vector<std::wstring> Split(std::wstring_view line);
    // The command line whose Split gives back exactly these arguments.
    static std::wstring Join(const std::vector<std::wstring>& args);
    static std::wstring Quote(const std::wstring& arg);
};

}  // namespace windriver
