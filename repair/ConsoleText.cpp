#include "repair/ConsoleText.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace console_text {

bool HasEchoReply(std::string_view text) { return text.find(kEchoReplyMarker) != std::string_view::npos; }

bool HasImageVersion(std::string_view text) {
    for (std::string_view marker : kImageVersionMarkers) {
        if (text.find(marker) != std::string_view::npos) { return true; }
    }
    return false;
}

bool CutOnlinePercentText(std::string_view text, std::string& numberText) {
    const std::size_t percent = text.find('%');
    if (percent == std::string_view::npos || percent == 0) { return false; }
    const std::string_view head = text.substr(0, percent);
    const std::size_t lastEquals = head.rfind('=');
    const std::size_t lastBlank = head.rfind(' ');
    std::size_t start = std::string_view::npos;
    if (lastEquals != std::string_view::npos) { start = lastEquals; }
    if (lastBlank != std::string_view::npos && (start == std::string_view::npos || lastBlank > start)) {
        start = lastBlank;
    }
    if (start == std::string_view::npos || start == 0) { return false; }
    numberText.assign(head.substr(start + 1));
    return true;
}

int PercentFromNumberText(const std::string& numberText) {
    const double value = std::strtod(numberText.c_str(), nullptr);
    if (std::isnan(value)) { return 0; }
    // Converting a float outside the range of int is undefined: take the nearest end instead.
    if (value >= 2147483648.0) { return INT_MAX; }
    if (value <= -2147483649.0) { return INT_MIN; }
    const float single = static_cast<float>(value);
    if (single >= 2147483648.0f) { return INT_MAX; }
    return static_cast<int>(single);
}

}  // namespace console_text
