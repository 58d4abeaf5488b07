#pragma once
// A version such as "1.6.22.1104", compared part by part as numbers (missing parts count as 0).
#include <cstdint>
#include <string>
#include <vector>

class CDottedVersion {
public:
    // False for anything but decimal parts separated by single dots (blanks around the whole are allowed).
    static bool Parse(const std::wstring& text, CDottedVersion& version);

    // -1, 0 or 1.
    int Compare(const CDottedVersion& other) const;

private:
    std::vector<uint64_t> m_parts;
};
