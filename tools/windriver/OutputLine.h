#pragma once
// OutputLine: one line of the driver's output, `key=value` pairs separated by blanks, UTF-8; the same
// class reads such lines back for the tests and scripts that parse them.
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace windriver {

class OutputLine {
public:
    OutputLine& Add(std::string_view key, std::string_view value);
    OutputLine& Add(std::string_view key, long long value);
    OutputLine& AddHex(std::string_view key, uint64_t value);
    OutputLine& AddRect(std::string_view key, const RECT& rect);
    // Always in double quotes; \ " and control characters are escaped (\\ \" \n \r \t \xHH).
    OutputLine& AddText(std::string_view key, std::wstring_view text);
    const std::string& Str() const { return m_line; }

    // Reads a line back: unquoted values end at a blank, quoted ones are unescaped. Later keys win.
    static std::map<std::string, std::string> Parse(std::string_view line);
    static std::optional<RECT> ParseRect(std::string_view value);
    static std::optional<uint64_t> ParseNumber(std::string_view value);  // decimal or 0x hex

    static std::string ToUtf8(std::wstring_view text);
    static std::wstring FromUtf8(std::string_view text);

private:
    void Key(std::string_view key);
    std::string m_line;
};

}  // namespace windriver
