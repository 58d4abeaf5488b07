// Fuzz target for the update manifest, the only text a server on the network chooses: its reading as INI
// text (UTF-8 or UTF-16 with a byte-order mark) and the dotted version it names, as the version check reads
// them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/CorvaneFeedbackInformation/CDottedVersion.h"
#include "libs/CorvaneFeedbackInformation/CIniText.h"

namespace {

void Check(bool condition) {
    if (!condition) { std::abort(); }
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

std::wstring Joined(const std::wstring& text) {
    // The parts of a version that parsed, written again: "007.1" reads as 7.1.
    std::wstring out;
    std::wstring part;
    for (wchar_t c : text + L".") {
        if (c == L'.') {
            if (!part.empty()) {
                out += (out.empty() ? L"" : L".") + std::to_wstring(std::wcstoull(part.c_str(), nullptr, 10));
            }
            part.clear();
        } else if (c >= L'0' && c <= L'9') {
            part += c;
        }
    }
    return out;
}

void CheckVersion(const std::wstring& text) {
    CDottedVersion version;
    if (!CDottedVersion::Parse(text, version)) { return; }
    Check(version.Compare(version) == 0);
    CDottedVersion again;
    Check(CDottedVersion::Parse(Joined(text), again));
    Check(version.Compare(again) == 0 && again.Compare(version) == 0);
    CDottedVersion running;
    Check(CDottedVersion::Parse(L"1.6.22.1104", running));
    Check(version.Compare(running) == -running.Compare(version));
    // A trailing ".0" changes nothing.
    CDottedVersion longer;
    Check(CDottedVersion::Parse(Joined(text) + L".0", longer));
    Check(version.Compare(longer) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CIniText ini(bytes);
    for (const wchar_t* section : {L"10027", L"Info", L""}) {
        for (const wchar_t* key : {L"Version", L"Text1", L""}) {
            bool found = true;
            const std::wstring value = ini.Value(section, key, found);
            if (!found) {
                Check(value.empty());
                continue;
            }
            // A value is one line, trimmed.
            Check(value.find(L'\n') == std::wstring::npos);
            Check(value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back())));
            CheckVersion(value);
        }
    }
    // The version parser on the raw text as well, read the two ways the manifest may come.
    CheckVersion(std::wstring(bytes.begin(), bytes.end()));
    return 0;
}
