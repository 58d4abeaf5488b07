#include "client/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character, or -1; bytes with the high bit set are never valid.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') { return c - 'A'; }
    if (c >= 'a' && c <= 'z') { return c - 'a' + 26; }
    if (c >= '0' && c <= '9') { return c - '0' + 52; }
    if (c == '+') { return 62; }
    if (c == '/') { return 63; }
    return -1;
}

}  // namespace

int Base64Decode(const char* text, std::uint8_t* output, int limit) {
    const char* p = text;
    if (p[0] == '+' && p[1] == ' ') { p += 2; }
    if (*p == '\r') { return 0; }

    int count = 0;
    auto put = [&](int byte) {
        if (limit != 0 && count + 1 > limit) { return false; }
        output[count++] = static_cast<std::uint8_t>(byte);
        return true;
    };
    bool padded = false;
    while (!padded && *p != '\0' && *p != '\r') {
        // Characters are examined one at a time so that a short last group never reads past the terminator.
        const int v0 = ValueOf(p[0]);
        if (v0 < 0) { return -1; }
        const int v1 = ValueOf(p[1]);
        if (v1 < 0) { return -1; }
        const bool pad2 = p[2] == '=';
        const int v2 = pad2 ? 0 : ValueOf(p[2]);
        if (v2 < 0) { return -1; }
        const bool pad3 = p[3] == '=';
        const int v3 = pad3 ? 0 : ValueOf(p[3]);
        if (v3 < 0) { return -1; }

        if (!put(((v0 << 2) | (v1 >> 4)) & 0xff)) { return -1; }
        if (!pad2 && !put(((v1 << 4) | (v2 >> 2)) & 0xff)) { return -1; }
        if (!pad2 && !pad3 && !put(((v2 << 6) | v3) & 0xff)) { return -1; }
        padded = pad3;
        p += 4;
    }
    return count;
}

std::string Base64Encode(const std::uint8_t* data, std::size_t length) {
    std::string text;
    // Rounds up to whole groups, so 4 bytes reserve 8 characters.
    text.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        const std::size_t left = length - i;
        // Absent bytes count as zero: a lone 0x4d gives 0x4d0000, whose first two 6-bit values, 19
        // and 16, become "TQ==".
        const std::uint32_t group = (std::uint32_t{data[i]} << 16) |
                                    (left > 1 ? std::uint32_t{data[i + 1]} << 8 : 0) |
                                    (left > 2 ? data[i + 2] : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}
