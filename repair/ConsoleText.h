#pragma once
// Reading console output: the markers and the DISM percentage. The servicing tools write in the console's
// code page: GBK (936) on a Simplified-Chinese system, UTF-8 (65001) with Windows' "Use Unicode UTF-8 for
// worldwide language support", and DISM writes English on an English system.
#include <string>
#include <string_view>

namespace console_text {

// ping: the part of an echo reply that only a reply has, in every language ("来自 … 的回复: 字节=32 时间=7ms
// TTL=56", "Reply from …: bytes=32 time=7ms TTL=56"). "TTL 传输中过期" (expired in transit) has "TTL" but is
// no reply.
inline constexpr std::string_view kEchoReplyMarker = "TTL=";

// DISM's banner line "映像版本: …" / "Image Version: …": DISM has started properly.
inline constexpr std::string_view kImageVersionMarkers[] = {
    "\xD3\xB3\xCF\xF1\xB0\xE6\xB1\xBE",                  // 映像版本, GBK
    "\xE6\x98\xA0\xE5\x83\x8F\xE7\x89\x88\xE6\x9C\xAC",  // 映像版本, UTF-8
    "Image Version:",
};
// DISM's "错误: 0x…" / "Error: 0x…" (CDismOutputReader finds them in the stream).
inline constexpr std::string_view kErrorMarkers[] = {
    "\xB4\xED\xCE\xF3",          // 错误, GBK
    "\xE9\x94\x99\xE8\xAF\xAF",  // 错误, UTF-8
    "Error:",
};

bool HasEchoReply(std::string_view text);
bool HasImageVersion(std::string_view text);

// The number text of the first percentage in text: what stands between the later of the last "=" and the last
// blank before the first "%", and that "%". False when there is no "%", the "%" is the first byte, or neither
// "=" nor blank precedes it except at the very first byte.
bool CutOnlinePercentText(std::string_view text, std::string& numberText);

// The number text read as the C library's strtod reads it (leading white space, longest valid prefix, 0 when
// none), converted to single precision and truncated toward zero. Not-a-number gives 0 and values beyond the
// range of int give its nearest end.
int PercentFromNumberText(const std::string& numberText);

}  // namespace console_text
