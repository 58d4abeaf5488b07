#pragma once
// Trace: one line for each decision the program takes (a command sent or ended, a verdict read, a result and
// the rule that chose it, a prompt, a record) and for each failure a library returns without a word, written
// to the debugger's output, so that DebugView on Windows and WINEDEBUG=warn+seh under Wine 8 tell a run's
// story. Nothing is written to a file. Lines name decisions and codes only: never a record's contents, a
// secret or a user's text.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace trace {

// Every line starts with this, so that a filter on it shows the program's lines among the system's.
inline constexpr std::wstring_view kPrefix = L"rezazazu: ";

// Where the lines go: by default the debugger's output. A test puts its own in to read the lines.
struct Sink {
    void (*write)(const std::wstring& line, void* context);
    void* context;
};

namespace detail {
inline void WriteToDebugger(const std::wstring& line, void* /*context*/) {
    ::OutputDebugStringW(line.c_str());
}
inline constexpr Sink kDebugger{&WriteToDebugger, nullptr};

// One pointer, so that a line never meets the function of one sink with the context of another.
inline std::atomic<const Sink*>& Current() {
    static std::atomic<const Sink*> current{&kDebugger};
    return current;
}

inline void Append(std::wstring& line, std::wstring_view text) { line.append(text); }
inline void Append(std::wstring& line, const wchar_t* text) {
    if (text != nullptr) { line.append(text); }
}
// Narrow texts are the tools' codes and commands: ASCII is kept, anything else shows as '?' rather than as
// the mojibake of a guessed code page.
inline void Append(std::wstring& line, std::string_view text) {
    for (const char c : text) {
        line.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'?');
    }
}
inline void Append(std::wstring& line, const char* text) {
    if (text != nullptr) { Append(line, std::string_view(text)); }
}
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
void Append(std::wstring& line, Number number) {
    if constexpr (std::is_same_v<Number, bool>) {
        line.append(number ? L"yes" : L"no");
    } else {
        line.append(std::to_wstring(number));
    }
}
}  // namespace detail

// Puts a sink in (null: the debugger's output) and returns the one it replaced. The sink must outlive every
// line being written through it: it is put in and taken out while no other thread writes.
inline const Sink* SetSink(const Sink* sink) {
    return detail::Current().exchange(sink != nullptr ? sink : &detail::kDebugger);
}

// One line: the prefix, the parts (wide or narrow texts, numbers) one after another, a line end. Never
// throws: a trace that cannot be written is left out.
template <typename... Parts>
void Write(const Parts&... parts) noexcept {
    try {
        std::wstring line(kPrefix);
        (detail::Append(line, parts), ...);
        line.push_back(L'\n');
        const Sink* sink = detail::Current().load();
        sink->write(line, sink->context);
    } catch (...) {}
}

}  // namespace trace
