// What each piece of console output does, phase by phase: flags, progress, texts and results.
#include <algorithm>
#include <optional>

#include "repair/ConsoleText.h"
#include "tests/repair/RepairFixture.h"

namespace repair_test {
namespace {

// Unset expectations mean: unchanged by the piece.
struct OutputCase {
    // Ends up as the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, which is what googletest accepts.
    const char* name = "";
    RepairPhase phase = PhaseIdle;
    // A std::string so that NUL bytes inside a piece survive; the test hands over data() and a
    // length, not a C string.
    std::string piece = {};
    // As -1 is taken, the case for a negative length uses -5.
    int length = -1;  // -1: the whole piece
    // Set before the starting state is read. A case that expects 0 uses 40 here, as otherwise "set
    // to 0" could not be told from "left alone".
    std::optional<int> percentBefore = std::nullopt;
    std::optional<int> percent = std::nullopt;
    std::optional<std::wstring> progressText = std::nullopt;
    // L"" and unset differ: L"" demands that the status text is empty afterwards, unset demands
    // that it is what it was.
    std::optional<std::wstring> status = std::nullopt;
    // The text as cut from the piece, before conversion: "99.9" stays whole here while percent is
    // 99.
    std::optional<std::string> numberText = std::nullopt;
    // A plain bool, so leaving it out demands false after the piece, not "unchanged". The same
    // goes for networkAvailable.
    bool imageVersionSeen = false;
    bool networkAvailable = false;
    // Empty means that no prompt at all may appear.
    std::wstring prompt = {};
    std::optional<RepairPhase> phaseAfter = std::nullopt;
    std::optional<bool> localEnabled = std::nullopt;
    // Compared in the local repair phase only, as is longPiece. The limit for longPiece lies
    // between 3000 bytes, still false, and 3001, true.
    int64_t localBytes = 0;  // what the run has received from sfc after the piece
    bool longPiece = false;
};

// Found by googletest through the namespace of OutputCase; without it a failing case would be
// printed as a dump of the struct's bytes.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

// Two bytes per character, eight in all, against twelve for the UTF-8 form below. Written as
// escapes so that the encoding of the source file cannot change them.
const std::string kMarker = "\xD3\xB3\xCF\xF1\xB0\xE6\xB1\xBE";  // 映像版本
const std::string kError = "\xB4\xED\xCE\xF3";                   // 错误
// The same in UTF-8, as DISM writes them with the console's code page 65001.
const std::string kMarkerUtf8 = "\xE6\x98\xA0\xE5\x83\x8F\xE7\x89\x88\xE6\x9C\xAC";
const std::string kErrorUtf8 = "\xE9\x94\x99\xE8\xAF\xAF";
// Built from a count and a character, because a string made from the literal "\0" would be empty.
const std::string kNul(1, '\0');

// The kinds of cases, so that each case is one line of the table.
// DISM's output that changes nothing but what it names.
OutputCase Dism(const char* name, std::string piece, bool imageVersionSeen = false) {
    return {.name = name,
            .phase = PhaseOnlineRepair,
            .piece = std::move(piece),
            .imageVersionSeen = imageVersionSeen};
}
// DISM reports an error: the online repair fails.
OutputCase DismFails(const char* name, std::string piece) {
    return {.name = name,
            .phase = PhaseOnlineRepair,
            .piece = std::move(piece),
            .status = L"",
            .prompt = kOnlineFailed,
            .phaseAfter = PhaseIdle,
            .localEnabled = true};
}
// A frame of DISM's bar: the progress it shows and the number text it was read from.
OutputCase DismFrame(const char* name, std::string piece, int percent, std::wstring progressText,
                     std::string numberText, std::optional<int> percentBefore = std::nullopt) {
    return {.name = name,
            .phase = PhaseOnlineRepair,
            .piece = std::move(piece),
            .percentBefore = percentBefore,
            .percent = percent,
            .progressText = std::move(progressText),
            .numberText = std::move(numberText)};
}
// A piece of sfc's output in the local repair, and what the run has received after it.
OutputCase Sfc(const char* name, std::string piece, int64_t localBytes, bool longPiece = false,
               std::optional<int> percentBefore = std::nullopt) {
    return {.name = name,
            .phase = PhaseLocalRepair,
            .piece = std::move(piece),
            .percentBefore = percentBefore,
            .localBytes = localBytes,
            .longPiece = longPiece};
}
// The start-up ping's output: any answer enables LOCAL; only an echo reply finds the network.
OutputCase Ping(const char* name, std::string piece, bool networkAvailable) {
    return {.name = name,
            .phase = PhaseNetworkCheck,
            .piece = std::move(piece),
            .networkAvailable = networkAvailable,
            .localEnabled = true};
}
// A piece handed over with the given length (none, or a broken caller's negative one).
OutputCase Cut(const char* name, RepairPhase phase, std::string piece, int length) {
    return {.name = name, .phase = phase, .piece = std::move(piece), .length = length};
}
OutputCase Idle(const char* name, std::string piece) {
    return {.name = name, .phase = PhaseIdle, .piece = std::move(piece)};
}

// clang-format off
const OutputCase kCases[] = {
    // DISM
    Dism("ImageVersionInside", "Version: 10.0\r\n" + kMarker + ": 10.0", true),
    Dism("ImageVersionAtStart", kMarker + ": 6.1", true),
    Dism("ImageVersionAfterNul", "abc" + kNul + kMarker),
    Dism("ImageVersionUtf8", "\r\n" + kMarkerUtf8 + ": 10.0.19045.3803\r\n", true),
    Dism("ImageVersionEnglish", "Version: 10.0.19041.844\r\n\r\nImage Version: 10.0.19045.3803\r\n", true),
    Dism("VersionAloneIsNoImageVersion", "Version: 10.0.19041.844\r\n"),
    DismFails("ErrorUtf8Fails", "\r\n" + kErrorUtf8 + ": 0x800f081f"),
    DismFails("ErrorEnglishFails", "\r\nError: 0x800f081f\r\n"),
    Dism("ErrorEnglishAtFirstByteIgnored", "Error: 0x800f081f"),
    Dism("ErrorAtFirstByteIgnored", kError + ": 0x800f0954"),
    DismFails("ErrorAtSecondByteFails", "\n" + kError + ": 0x800f0954"),
    DismFails("ErrorAtStartAndLaterFails", kError + ":\r\n" + kError),
    Dism("ErrorAfterNulIgnored", "x" + kNul + kError),
    DismFrame("Percent100Point0", kDismDone, 100, L"100%", "100.0"),
    DismFrame("Percent100WithoutDecimals", "[=====  100%  ]", 100, L"100%", "100"),
    DismFrame("Percent99Point9Truncated", "[===== 99.9% ]", 99, L"99%", "99.9"),
    DismFrame("RunOfBlanksBeforeNumber", "[=====     18.5%      ]", 18, L"18%", "18.5"),
    DismFrame("RunOfEqualsBeforeNumber", "[==========18.5%      ]", 18, L"18%", "18.5"),
    // Several frames in one piece: the last one is DISM's state now.
    DismFrame("LastOfSeveralFrames", "[== 20.0% ]\r[=== 30.0% ]", 30, L"30%", "30.0"),
    DismFrame("LastFrameWithoutNumberLeavesAnEarlierOne", "[== 20.0% ]\r18.5%", 20, L"20%", "20.0"),
    Dism("NoEqualsOrBlankBeforePercent", "18.5%"),
    Dism("PercentAtFirstByte", "% 50.0 ="),
    Dism("BlankOnlyAtFirstByte", " 18.5%"),
    Dism("PercentAfterNul", "[== 50.0" + kNul + "%"),
    DismFrame("NotANumberGivesZero", "x=abc%", 0, L"0%", "abc", 40),
    DismFrame("EmptyNumberGivesZero", "x =%", 0, L"0%", "", 40),
    DismFrame("LeadingWhiteSpaceSkipped", "x=\t42.0%", 42, L"42%", "\t42.0"),
    DismFrame("LongestValidPrefix", "x= 7.9e1abc%", 79, L"79%", "7.9e1abc"),
    DismFrame("SinglePrecisionBeforeTruncation", "x= 99.999999999%", 100, L"100%", "99.999999999"),
    DismFrame("NanGivesZero", "x= nan%", 0, L"0%", "nan", 40),
    DismFrame("HugeNumberGivesIntMax", "x= 1e300%", 2147483647, L"2147483647%", "1e300"),
    Cut("EmptyOnlinePiece", PhaseOnlineRepair, "x= 50%", 0),
    Cut("NegativeLengthOnlinePiece", PhaseOnlineRepair, "x= 50%", -5),
    // sfc: a piece only adds to what the run received; the end of sfc's command decides (CommandEndTests).
    Sfc("LocalPieceOf3001Bytes", std::string(3001, 's'), 3001, true),
    Sfc("LocalPieceOf3001BytesLate", std::string(3001, 's'), 3001, true, 50),
    Sfc("LocalPieceOf3000BytesAt0", std::string(3000, 's'), 3000),
    Sfc("LocalShortPieceAt1", "x", 1, false, 1),
    Sfc("LocalPieceWithNulCountsWhole", std::string("\r\0\n\0", 4), 4),
    Cut("LocalEmptyPieceIgnored", PhaseLocalRepair, "x", 0),
    // ping
    Ping("PingReplyWithTtl", kPingReply, true),
    Ping("PingTimeoutEnablesLocal", kPingTimeout, false),
    Ping("PingEnglishReply", "Reply from 93.184.216.34: bytes=32 time=7ms TTL=56\r\n", true),
    Ping("PingExpiredInTransit", Gbk(L"来自 10.0.0.1 的回复: TTL 传输中过期。\r\n"), false),
    Ping("PingHostUnreachable", Gbk(L"来自 192.168.1.5 的回复: 无法访问目标主机。\r\n"), false),
    Ping("PingTtlAfterNul", "TT" + kNul + "L=56", false),
    Cut("PingEmptyPiece", PhaseNetworkCheck, "TTL", 0),
    // nothing runs
    Idle("IdleTtl", kPingReply),
    Idle("IdleError", "\n" + kError),
    Idle("IdleLongPiece", std::string(5000, 's')),
};
// clang-format on

class ConsoleOutput : public RepairFixture, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(ConsoleOutput, Effects) {
    const OutputCase& c = GetParam();
    if (c.phase != PhaseIdle) { StartUp(); }
    if (c.phase == PhaseLocalRepair || c.phase == PhaseOnlineRepair) { controller->OnBnClickedLocal(); }
    if (c.phase == PhaseOnlineRepair) { CRepairControllerTestAccess::StartOnlineRepair(*controller); }
    if (c.percentBefore) { progress.SetPercent(*c.percentBefore); }
    ASSERT_EQ(State().phase, c.phase);

    const int percent = progress.Percent();
    const std::wstring progressText = progress.ProgressText();
    const std::wstring status = progress.StatusText();
    const std::string numberText = State().onlinePercentText;
    const bool localEnabled = button.Enabled();
    const size_t mark = log.Size();

    const int length = c.length == -1 ? static_cast<int>(c.piece.size()) : c.length;
    EXPECT_TRUE(CRepairControllerTestAccess::Output(*controller, c.piece.data(), length));

    EXPECT_EQ(progress.Percent(), c.percent.value_or(percent));
    EXPECT_EQ(progress.ProgressText(), c.progressText.value_or(progressText));
    EXPECT_EQ(progress.StatusText(), c.status.value_or(status));
    EXPECT_EQ(State().onlinePercentText, c.numberText.value_or(numberText));
    EXPECT_EQ(State().imageVersionSeen, c.imageVersionSeen);
    EXPECT_EQ(State().networkAvailable, c.networkAvailable);
    EXPECT_EQ(State().phase, c.phaseAfter.value_or(c.phase));
    EXPECT_EQ(button.Enabled(), c.localEnabled.value_or(localEnabled));
    const std::vector<std::wstring> texts = TextsSince(mark);
    const size_t prompts = static_cast<size_t>(std::count_if(
        texts.begin(), texts.end(), [](const std::wstring& t) { return t.rfind(L"prompt ", 0) == 0; }));
    if (c.prompt.empty()) {
        EXPECT_EQ(prompts, 0u);
    } else {
        EXPECT_EQ(prompts, 1u);
        EXPECT_EQ(log.Count(c.prompt), 1u);
    }
    if (c.phase == PhaseOnlineRepair) { EXPECT_EQ(State().awaitingOnlineOutput, length <= 0); }
    if (c.phase == PhaseLocalRepair) {
        EXPECT_EQ(State().localOutputBytes, c.localBytes);
        EXPECT_EQ(State().localLongPiece, c.longPiece);
        EXPECT_EQ(State().localPercent, 0);
    }
    if (c.phase == PhaseIdle) { EXPECT_TRUE(texts.empty()); }
}

// The case name replaces the index, giving for example
// Pieces/ConsoleOutput.Effects/PingReplyWithTtl, which can be used in a filter.
INSTANTIATE_TEST_SUITE_P(Pieces, ConsoleOutput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// A failure found on the output thread closes the overlay after its prompt, clears the console and enables
// LOCAL, in that order.
TEST_F(RepairFixture, OutputFailureOrder) {
    StartUp();
    controller->OnBnClickedLocal();
    CRepairControllerTestAccess::StartOnlineRepair(*controller);
    // Taken after the three starting steps, so that their own texts do not enter the comparison.
    const size_t mark = log.Size();
    // The line feed is needed: an error word at the very first byte is not taken as a failure.
    console.Deliver("\n" + kErrorLine);
    // Comparing the whole list checks the order and also that nothing else was logged in between.
    EXPECT_EQ(TextsSince(mark),
              (std::vector<std::wstring>{kOnlineFailed, L"overlay close", L"clear", L"LOCAL on"}));
}

TEST(CutOnlinePercentText, LaterOfLastEqualsAndLastBlank) {
    std::string number;
    // The last '=' is at index 7 and the last blank at 5, so the number starts at 8.
    ASSERT_TRUE(console_text::CutOnlinePercentText("a b=c 1=2.5%", number));
    EXPECT_EQ(number, "2.5");
    // Here the blank at 7 is later than the '=' at 5. The number ends at the first percent sign,
    // so "x=9%" has no effect.
    ASSERT_TRUE(console_text::CutOnlinePercentText("a=b c=d 3.5% x=9%", number));
    EXPECT_EQ(number, "3.5");
    // A separator at index 0 does not count, as in the case BlankOnlyAtFirstByte.
    EXPECT_FALSE(console_text::CutOnlinePercentText("=5%", number));
    EXPECT_FALSE(console_text::CutOnlinePercentText("", number));
}

}  // namespace
}  // namespace repair_test
