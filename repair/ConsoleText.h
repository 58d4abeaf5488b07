#pragma once
// Reading console output: the byte markers (code page 936) and the DISM percentage.
#include <string>
#include <string_view>

namespace console_text {

inline constexpr std::string_view kTtlMarker = "TTL";
inline constexpr std::string_view kImageVersionMarker = "\xD3\xB3\xCF\xF1\xB0\xE6\xB1\xBE";  // 映像版本
inline constexpr std::string_view kErrorMarker = "\xB4\xED\xCE\xF3";                         // 错误

// The number text of the first percentage in text: what stands between the later of the last "=" and the last
// blank before the first "%", and that "%". False when there is no "%", the "%" is the first byte, or neither
// "=" nor blank precedes it except at the very first byte.
bool CutOnlinePercentText(std::string_view text, std::string& numberText);

// The number text read as the C library's strtod reads it (leading white space, longest valid prefix, 0 when
// none), converted to single precision and truncated toward zero. Not-a-number gives 0 and values beyond the
// range of int give its nearest end.
int PercentFromNumberText(const std::string& numberText);

}  // namespace console_text
