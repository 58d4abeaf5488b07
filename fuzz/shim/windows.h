#pragma once
// The few Windows calls the manifest reading uses, for its native fuzz build on Linux: UTF-8 to UTF-16 as
// Windows converts it (each invalid byte becomes U+FFFD; code points above U+FFFF become surrogate pairs) and
// an ordinal comparison that ignores case. Good enough to drive the parsing code with every input; the
// fidelity of case folding beyond ASCII does not matter for memory safety.
#include <cstdint>
#include <cwctype>

using BOOL = int;
using UINT = unsigned int;
using DWORD = unsigned long;
#define TRUE 1
#define FALSE 0
#define CP_UTF8 65001u
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

inline int MultiByteToWideChar(UINT, DWORD, const char* in, int length, wchar_t* out, int capacity) {
    const auto* s = reinterpret_cast<const unsigned char*>(in);
    int written = 0;
    auto put = [&](std::uint32_t unit) {
        if (out && written < capacity) { out[written] = static_cast<wchar_t>(unit); }
        ++written;
    };
    for (int i = 0; i < length;) {
        const unsigned char c = s[i];
        int more = c < 0x80             ? 0
                   : (c & 0xE0) == 0xC0 ? 1
                   : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3
                                        : -1;
        std::uint32_t code = more == 0 ? c : more == 1 ? (c & 0x1Fu) : more == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool valid = more >= 0 && i + more < length;
        for (int k = 1; valid && k <= more; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (s[i + k] & 0x3Fu);
        }
        static const std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kLeast[more] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            put(0xFFFD);
            ++i;
            continue;
        }
        if (code > 0xFFFF) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
        i += more + 1;
    }
    return out && written > capacity ? 0 : written;
}

// Linked with the shared conversion, which the manifest reading does not call this way: reports failure.
inline int WideCharToMultiByte(UINT, DWORD, const wchar_t*, int, char*, int, const char*, BOOL*) { return 0; }

inline int CompareStringOrdinal(const wchar_t* a, int na, const wchar_t* b, int nb, BOOL ignoreCase) {
    for (int i = 0; i < na && i < nb; ++i) {
        std::uint32_t x = static_cast<std::uint32_t>(a[i]) & 0xFFFF;
        std::uint32_t y = static_cast<std::uint32_t>(b[i]) & 0xFFFF;
        if (ignoreCase) {
            x = x < 0x80 ? static_cast<std::uint32_t>(std::towupper(static_cast<wint_t>(x))) : x;
            y = y < 0x80 ? static_cast<std::uint32_t>(std::towupper(static_cast<wint_t>(y))) : y;
        }
        if (x != y) { return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN; }
    }
    return na == nb ? CSTR_EQUAL : na < nb ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}
