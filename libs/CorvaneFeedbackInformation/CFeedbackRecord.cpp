#include "libs/CorvaneFeedbackInformation/CFeedbackRecord.h"

#include <windows.h>
#include <objbase.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "libs/common/TextCodec.h"

namespace {

std::string Utf8(const std::wstring& text) { return ToNarrow(text, CP_UTF8); }

std::string JsonString(const std::wstring& text) {
    std::string out = "\"";
    for (char c : Utf8(text)) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the test below
        // 0x20 and be escaped one by one; unsigned, they are copied through unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char kIdKey[] = "{\"recordId\":\"";

}  // namespace

std::string CFeedbackRecord::NewId() {
    GUID guid = {};
    if (FAILED(CoCreateGuid(&guid))) {
        // Still unique enough to tell records apart: time, process and a counter.
        static volatile LONG counter = 0;
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        guid.Data1 = now.dwLowDateTime;
        guid.Data2 = static_cast<unsigned short>(GetCurrentProcessId());
        // The counter separates ids made by one process within the same clock reading.
        guid.Data3 = static_cast<unsigned short>(InterlockedIncrement(&counter));
        guid.Data4[0] = static_cast<unsigned char>(now.dwHighDateTime);
    }
    char text[40];
    snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
             static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
             guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::string CFeedbackRecord::Make(const std::wstring& toolId, const std::wstring& version, int answerKind,
                                  const std::wstring& timeText, const std::wstring& deviceText) {
    // The id leads, so that it can be read back without a JSON parser.
    return std::string(kIdKey) + NewId() + "\",\"toolId\":" + JsonString(toolId) +
           ",\"version\":" + JsonString(version) + ",\"answerKind\":" + std::to_string(answerKind) +
           ",\"timeText\":" + JsonString(timeText) + ",\"deviceText\":" + JsonString(deviceText) + "}";
}

std::string CFeedbackRecord::IdOf(const std::string& line) {
    if (line.rfind(kIdKey, 0) != 0 || line.empty() || line.back() != '}') { return {}; }
    size_t begin = sizeof kIdKey - 1;
    size_t end = line.find('"', begin);
    if (end == std::string::npos || end == begin) { return {}; }
    return line.substr(begin, end - begin);
}

std::wstring CFeedbackRecord::Now() { return std::to_wstring(static_cast<int32_t>(time(nullptr))); }
