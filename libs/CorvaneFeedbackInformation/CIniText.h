#pragma once
// Reads a value from INI text held in memory (the update manifest, fetched from a file or over HTTP).
#include <string>

class CIniText {
public:
    // `bytes`: UTF-16LE with a byte-order mark, otherwise UTF-8 (with or without one).
    explicit CIniText(const std::string& bytes);

    // The value of `key` in `section` (both matched without regard to case), trimmed; found is false when
    // absent.
    std::wstring Value(const std::wstring& section, const std::wstring& key, bool& found) const;

private:
    std::wstring m_text;
};
