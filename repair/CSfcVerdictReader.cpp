#include "repair/CSfcVerdictReader.h"

#include <windows.h>

#include <initializer_list>
#include <utility>

#include "libs/common/TextCodec.h"

namespace {

std::wstring Decode(UINT codePage, std::string_view bytes) { return ToWide(bytes, codePage); }

std::wstring DecodeUtf16(std::string_view bytes) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

// The last position of any of the fragments, or npos.
std::size_t LastOf(std::wstring_view text, std::initializer_list<std::wstring_view> fragments) {
    std::size_t last = std::wstring_view::npos;
    for (std::wstring_view fragment : fragments) {
        const std::size_t at = text.rfind(fragment);
        if (at != std::wstring_view::npos && (last == std::wstring_view::npos || at > last)) { last = at; }
    }
    return last;
}

// A fragment of the first group followed, within the same sentence, by one of the second.
std::size_t LastPair(std::wstring_view text, std::initializer_list<std::wstring_view> first,
                     std::initializer_list<std::wstring_view> second) {
    const std::size_t at = LastOf(text, first);
    if (at == std::wstring_view::npos) { return at; }
    const std::wstring_view rest = text.substr(at, 160);
    return LastOf(rest, second) == std::wstring_view::npos ? std::wstring_view::npos : at;
}

std::size_t Later(std::size_t a, std::size_t b) {
    if (a == std::wstring_view::npos) { return b; }
    if (b == std::wstring_view::npos) { return a; }
    return a > b ? a : b;
}

}  // namespace

void CSfcVerdictReader::Reset() {
    m_output.clear();
    m_verdict = SfcVerdict::None;
}

SfcVerdict CSfcVerdictReader::Add(std::string_view piece) {
    m_output.append(piece.data(), piece.size());
    // UTF-16 from the stream's start, and from its second byte should anything have put one byte before it.
    const std::string_view bytes(m_output);
    for (const std::wstring& text : {DecodeUtf16(bytes), DecodeUtf16(bytes.substr(bytes.empty() ? 0 : 1)),
                                     Decode(936, bytes), Decode(CP_UTF8, bytes)}) {
        const SfcVerdict verdict = VerdictOf(text);
        if (verdict != SfcVerdict::None) {
            m_verdict = verdict;
            break;
        }
    }
    if (m_output.size() > kKeptBytes) { m_output.erase(0, (m_output.size() - kKeptBytes) & ~std::size_t{1}); }
    return m_verdict;
}

SfcVerdict CSfcVerdictReader::VerdictOf(std::wstring_view raw) {
    // The English texts are matched without regard to case; the Chinese are not affected by it.
    std::wstring text(raw);
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') { c = static_cast<wchar_t>(c - L'A' + L'a'); }
    }
    // The English texts are confirmed; of the Chinese ones only "未找到任何完整性冲突" and "成功修复" are,
    // the others are the fragments their wording is most likely built around.
    const std::pair<SfcVerdict, std::size_t> found[] = {
        {SfcVerdict::NoViolations,
         LastOf(text, {L"did not find any integrity violations", L"未找到任何完整性冲突"})},
        {SfcVerdict::Repaired, LastOf(text, {L"successfully repaired", L"成功修复"})},
        {SfcVerdict::Unrepaired, LastOf(text, {L"unable to fix", L"无法修复"})},
        {SfcVerdict::NotPerformed,
         LastOf(text, {L"could not perform the requested operation", L"无法执行请求的操作"})},
        {SfcVerdict::RestartPending, Later(LastPair(text, {L"pending"}, {L"reboot", L"restart"}),
                                           LastPair(text, {L"挂起"}, {L"重新启动", L"重启"}))},
        {SfcVerdict::Refused, LastOf(text, {L"must be an administrator", L"必须是管理员", L"管理员身份"})},
    };
    SfcVerdict verdict = SfcVerdict::None;
    std::size_t last = 0;
    for (const auto& [candidate, at] : found) {
        if (at == std::wstring_view::npos) { continue; }
        if (verdict == SfcVerdict::None || at > last) {
            verdict = candidate;
            last = at;
        }
    }
    return verdict;
}
