/*
 * Turns a command line into arguments and back by the quoting rules of Windows programs. Split
 * walks the line once and keeps track of whether it is inside quotes; Join passes each argument
 * through Quote and sets a blank between them, so that Split returns the same list.
 */
#include "tools/windriver/ArgumentList.h"

namespace windriver {

namespace {
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
}  // namespace

std::vector<std::wstring> ArgumentList::Split(std::wstring_view line) {
    std::vector<std::wstring> args;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) { ++i; }
        if (i >= line.size()) { break; }
        std::wstring arg;
        bool quoted = false;
        // A blank ends the argument only outside quotes; a quote left open runs to the end of the
        // line.
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            if (line[i] == L'\\') {
                size_t slashes = 0;
                while (i < line.size() && line[i] == L'\\') { ++slashes, ++i; }
                if (i < line.size() && line[i] == L'"') {
                    // Three backslashes and a quote give one backslash and a literal quote. After
                    // an even number the quote is left for the next round, which opens or closes
                    // the quoting.
                    arg.append(slashes / 2, L'\\');
                    if (slashes % 2) {
                        arg += L'"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, L'\\');
                }
            } else if (line[i] == L'"') {
                // Inside quotes, "" stands for one literal quote, as Windows programs read it.
                if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    arg += L'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::wstring ArgumentList::Quote(const std::wstring& arg) {
    // An empty argument needs its quotes, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\r\n\"") == std::wstring::npos) { return arg; }
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Backslashes before a quote (ours or the closing one) must be doubled to stay literal.
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    // The closing quote follows these directly, so a single trailing backslash is written as two.
    out.append(slashes * 2, L'\\');
    out += L'"';
    return out;
}

std::wstring ArgumentList::Join(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (const auto& arg : args) {
        // An empty argument is written as two quotes, so the line is empty only before the first
        // one.
        if (!line.empty()) { line += L' '; }
        line += Quote(arg);
    }
    return line;
}

}  // namespace windriver
