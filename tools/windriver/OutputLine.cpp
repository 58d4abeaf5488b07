/*
 * Builds one output line from key=value pairs and takes such lines apart again. The Add methods
 * append to a single string in call order and return the object, so calls can be chained; quoting
 * and escaping happen in AddText alone. Parse undoes those escapes and hands back plain strings,
 * which ParseRect and ParseNumber turn into values where a caller expects them.
 */
#include "tools/windriver/OutputLine.h"

#include <cstdio>
#include <cstdlib>

#include "libs/common/TextCodec.h"

namespace windriver {

void OutputLine::Key(std::string_view key) {
    if (!m_line.empty()) { m_line += ' '; }
    m_line += key;
    m_line += '=';
}

// The value goes in as it is. One with a blank in it would be cut there by Parse, so free text
// belongs in AddText.
OutputLine& OutputLine::Add(std::string_view key, std::string_view value) {
    Key(key);
    m_line += value;
    return *this;
}

OutputLine& OutputLine::Add(std::string_view key, long long value) { return Add(key, std::to_string(value)); }

OutputLine& OutputLine::AddHex(std::string_view key, uint64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
    return Add(key, buffer);
}

OutputLine& OutputLine::AddRect(std::string_view key, const RECT& rect) {
    // Four 32-bit numbers of up to 11 characters, three commas and the terminator need 48 bytes at
    // most.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%ld,%ld,%ld,%ld", static_cast<long>(rect.left),
                  static_cast<long>(rect.top), static_cast<long>(rect.right), static_cast<long>(rect.bottom));
    return Add(key, buffer);
}

OutputLine& OutputLine::AddText(std::string_view key, std::wstring_view text) {
    Key(key);
    m_line += '"';
    for (char c : ToUtf8(text)) {
        // Bytes of a multi-byte UTF-8 character are 0x80 and up. Where char is signed they are
        // negative and would pass the < 0x20 test below as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            m_line += '\\';
            m_line += c;
        } else if (c == '\n') {
            m_line += "\\n";
        } else if (c == '\r') {
            m_line += "\\r";
        } else if (c == '\t') {
            m_line += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
            m_line += buffer;
        } else {
            m_line += c;
        }
    }
    m_line += '"';
    return *this;
}

std::map<std::string, std::string> OutputLine::Parse(std::string_view line) {
    std::map<std::string, std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) {
            ++i;
        }
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') { ++i; }
        if (i >= line.size() || line[i] != '=') {
            if (i > keyStart) {
                // Creates an empty value for a new key but leaves an existing one alone: "a=1 a"
                // still gives a=1.
                fields[std::string(line.substr(keyStart, i - keyStart))];  // bare word
            }
            continue;
        }
        std::string key(line.substr(keyStart, i - keyStart));
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash that ends the line has nothing to escape and is kept as a plain
                // character.
                if (line[i] != '\\' || i + 1 >= line.size()) {
                    value += line[i];
                    continue;
                }
                const char e = line[++i];
                if (e == 'n') {
                    value += '\n';
                } else if (e == 'r') {
                    value += '\r';
                } else if (e == 't') {
                    value += '\t';
                } else if (e == 'x' && i + 2 < line.size()) {
                    // Takes exactly two characters after the x, so in \x01F the F stays ordinary
                    // text.
                    value += static_cast<char>(
                        std::strtoul(std::string(line.substr(i + 1, 2)).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    value += e;
                }
            }
            // If the closing quote is missing, i ends up one past the size; the i < line.size()
            // tests then end the parse with the value read so far.
            ++i;  // closing quote
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\r' && line[i] != '\n') {
                value += line[i++];
            }
        }
        fields[std::move(key)] = std::move(value);
    }
    return fields;
}

std::optional<uint64_t> OutputLine::ParseNumber(std::string_view value) {
    if (value.empty()) { return std::nullopt; }
    std::string text(value);
    char* end = nullptr;
    // The base is passed explicitly so that a leading zero does not mean octal: 010 is ten.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned long long number = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
    if (end == text.c_str() || *end != '\0' || text[0] == '-') { return std::nullopt; }
    return number;
}

std::optional<RECT> OutputLine::ParseRect(std::string_view value) {
    long v[4];
    std::string text(value);
    const char* p = text.c_str();
    for (int k = 0; k < 4; ++k) {
        char* end = nullptr;
        v[k] = std::strtol(p, &end, 10);
        // Each number must end at a comma and the last at the end of the text: "1,2,3" fails at
        // the third number, "1,2,3,4,5" at the fourth.
        if (end == p || (k < 3 && *end != ',') || (k == 3 && *end != '\0')) { return std::nullopt; }
        p = end + 1;
    }
    return RECT{v[0], v[1], v[2], v[3]};
}

std::string OutputLine::ToUtf8(std::wstring_view text) { return ToNarrow(text, CP_UTF8); }

std::wstring OutputLine::FromUtf8(std::string_view text) { return ToWide(text, CP_UTF8); }

}  // namespace windriver
