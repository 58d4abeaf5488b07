// Fuzz target for reading DISM output: the percentage cut and its decimal reading, and the byte markers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "repair/ConsoleText.h"

namespace {

void Check(bool condition) {
    if (!condition) { std::abort(); }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // The controller examines a piece up to its first NUL.
    const std::string_view text = raw.substr(0, raw.find('\0'));

    std::string numberText = "unchanged";
    if (console_text::CutOnlinePercentText(text, numberText)) {
        const std::size_t percent = text.find('%');
        // The number text is what ends right before the first "%", after an "=" or blank.
        Check(numberText.size() < percent);
        Check(text.substr(percent - numberText.size(), numberText.size()) == numberText);
        const char before = text[percent - numberText.size() - 1];
        Check(before == '=' || before == ' ');
        Check(numberText.find('=') == std::string::npos && numberText.find(' ') == std::string::npos);
    } else {
        Check(numberText == "unchanged");
    }

    // Any number text, cut or not, reads to an int without undefined conversion.
    const std::string whole(text);
    const int percent = console_text::PercentFromNumberText(whole);
    const double value = std::strtod(whole.c_str(), nullptr);
    if (!std::isnan(value) && std::fabs(value) < 1e6) {
        Check(percent == static_cast<int>(static_cast<float>(value)));
    }

    // The markers are plain byte searches; exercising them keeps the constants honest.
    Check(console_text::kImageVersionMarkers[0].size() == 8);
    Check(console_text::kErrorMarkers[0].size() == 4);
    return 0;
}
