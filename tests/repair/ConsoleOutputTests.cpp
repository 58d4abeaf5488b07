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

// Uses the strings above, which must stay defined before it, since objects in one file are
// initialized in order. The position matters in many pieces: an error word at offset 0 is ignored,
// at offset 1 it fails the repair, and after a NUL nothing is found. Numbers are read up to the
// longest valid prefix and then truncated: "7.9e1abc" gives 79 and "99.9" gives 99, but
// "99.999999999" is already 100 in single precision before truncation. Text without a number, and
// "nan", give 0.
const OutputCase kCases[] = {
    // DISM
    {.name = "ImageVersionInside",
     .phase = PhaseOnlineRepair,
     .piece = "Version: 10.0\r\n" + kMarker + ": 10.0",
     .imageVersionSeen = true},
    {.name = "ImageVersionAtStart",
     .phase = PhaseOnlineRepair,
     .piece = kMarker + ": 6.1",
     .imageVersionSeen = true},
    {.name = "ImageVersionAfterNul", .phase = PhaseOnlineRepair, .piece = "abc" + kNul + kMarker},
    {.name = "ImageVersionUtf8",
     .phase = PhaseOnlineRepair,
     .piece = "\r\n" + kMarkerUtf8 + ": 10.0.19045.3803\r\n",
     .imageVersionSeen = true},
    {.name = "ImageVersionEnglish",
     .phase = PhaseOnlineRepair,
     .piece = "Version: 10.0.19041.844\r\n\r\nImage Version: 10.0.19045.3803\r\n",
     .imageVersionSeen = true},
    {.name = "VersionAloneIsNoImageVersion",
     .phase = PhaseOnlineRepair,
     .piece = "Version: 10.0.19041.844\r\n"},
    {.name = "ErrorUtf8Fails",
     .phase = PhaseOnlineRepair,
     .piece = "\r\n" + kErrorUtf8 + ": 0x800f081f",
     .status = L"",
     .prompt = kOnlineFailed,
     .phaseAfter = PhaseIdle,
     .localEnabled = true},
    {.name = "ErrorEnglishFails",
     .phase = PhaseOnlineRepair,
     .piece = "\r\nError: 0x800f081f\r\n",
     .status = L"",
     .prompt = kOnlineFailed,
     .phaseAfter = PhaseIdle,
     .localEnabled = true},
    {.name = "ErrorEnglishAtFirstByteIgnored", .phase = PhaseOnlineRepair, .piece = "Error: 0x800f081f"},
    {.name = "ErrorAtFirstByteIgnored", .phase = PhaseOnlineRepair, .piece = kError + ": 0x800f0954"},
    {.name = "ErrorAtSecondByteFails",
     .phase = PhaseOnlineRepair,
     .piece = "\n" + kError + ": 0x800f0954",
     .status = L"",
     .prompt = kOnlineFailed,
     .phaseAfter = PhaseIdle,
     .localEnabled = true},
    {.name = "ErrorAtStartAndLaterFails",
     .phase = PhaseOnlineRepair,
     .piece = kError + ":\r\n" + kError,
     .status = L"",
     .prompt = kOnlineFailed,
     .phaseAfter = PhaseIdle,
     .localEnabled = true},
    {.name = "ErrorAfterNulIgnored", .phase = PhaseOnlineRepair, .piece = "x" + kNul + kError},
    {.name = "Percent100Point0",
     .phase = PhaseOnlineRepair,
     .piece = kDismDone,
     .percent = 100,
     .progressText = L"100%",
     .numberText = "100.0"},
    {.name = "Percent100WithoutDecimals",
     .phase = PhaseOnlineRepair,
     .piece = "[=====  100%  ]",
     .percent = 100,
     .progressText = L"100%",
     .numberText = "100"},
    {.name = "Percent99Point9Truncated",
     .phase = PhaseOnlineRepair,
     .piece = "[===== 99.9% ]",
     .percent = 99,
     .progressText = L"99%",
     .numberText = "99.9"},
    {.name = "RunOfBlanksBeforeNumber",
     .phase = PhaseOnlineRepair,
     .piece = "[=====     18.5%      ]",
     .percent = 18,
     .progressText = L"18%",
     .numberText = "18.5"},
    {.name = "RunOfEqualsBeforeNumber",
     .phase = PhaseOnlineRepair,
     .piece = "[==========18.5%      ]",
     .percent = 18,
     .progressText = L"18%",
     .numberText = "18.5"},
    // Several frames in one piece: the last one is DISM's state now.
    {.name = "LastOfSeveralFrames",
     .phase = PhaseOnlineRepair,
     .piece = "[== 20.0% ]\r[=== 30.0% ]",
     .percent = 30,
     .progressText = L"30%",
     .numberText = "30.0"},
    {.name = "LastFrameWithoutNumberLeavesAnEarlierOne",
     .phase = PhaseOnlineRepair,
     .piece = "[== 20.0% ]\r18.5%",
     .percent = 20,
     .progressText = L"20%",
     .numberText = "20.0"},
    {.name = "NoEqualsOrBlankBeforePercent", .phase = PhaseOnlineRepair, .piece = "18.5%"},
    {.name = "PercentAtFirstByte", .phase = PhaseOnlineRepair, .piece = "% 50.0 ="},
    {.name = "BlankOnlyAtFirstByte", .phase = PhaseOnlineRepair, .piece = " 18.5%"},
    {.name = "PercentAfterNul", .phase = PhaseOnlineRepair, .piece = "[== 50.0" + kNul + "%"},
    {.name = "NotANumberGivesZero",
     .phase = PhaseOnlineRepair,
     .piece = "x=abc%",
     .percentBefore = 40,
     .percent = 0,
     .progressText = L"0%",
     .numberText = "abc"},
    {.name = "EmptyNumberGivesZero",
     .phase = PhaseOnlineRepair,
     .piece = "x =%",
     .percentBefore = 40,
     .percent = 0,
     .progressText = L"0%",
     .numberText = ""},
    {.name = "LeadingWhiteSpaceSkipped",
     .phase = PhaseOnlineRepair,
     .piece = "x=\t42.0%",
     .percent = 42,
     .progressText = L"42%",
     .numberText = "\t42.0"},
    {.name = "LongestValidPrefix",
     .phase = PhaseOnlineRepair,
     .piece = "x= 7.9e1abc%",
     .percent = 79,
     .progressText = L"79%",
     .numberText = "7.9e1abc"},
    {.name = "SinglePrecisionBeforeTruncation",
     .phase = PhaseOnlineRepair,
     .piece = "x= 99.999999999%",
     .percent = 100,
     .progressText = L"100%",
     .numberText = "99.999999999"},
    {.name = "NanGivesZero",
     .phase = PhaseOnlineRepair,
     .piece = "x= nan%",
     .percentBefore = 40,
     .percent = 0,
     .progressText = L"0%",
     .numberText = "nan"},
    {.name = "HugeNumberGivesIntMax",
     .phase = PhaseOnlineRepair,
     .piece = "x= 1e300%",
     .percent = 2147483647,
     .progressText = L"2147483647%",
     .numberText = "1e300"},
    {.name = "EmptyOnlinePiece", .phase = PhaseOnlineRepair, .piece = "x= 50%", .length = 0},
    {.name = "NegativeLengthOnlinePiece", .phase = PhaseOnlineRepair, .piece = "x= 50%", .length = -5},
    // sfc: a piece only adds to what the run received; the end of sfc's command decides (CommandEndTests).
    {.name = "LocalPieceOf3001Bytes",
     .phase = PhaseLocalRepair,
     .piece = std::string(3001, 's'),
     .localBytes = 3001,
     .longPiece = true},
    {.name = "LocalPieceOf3001BytesLate",
     .phase = PhaseLocalRepair,
     .piece = std::string(3001, 's'),
     .percentBefore = 50,
     .localBytes = 3001,
     .longPiece = true},
    {.name = "LocalPieceOf3000BytesAt0",
     .phase = PhaseLocalRepair,
     .piece = std::string(3000, 's'),
     .localBytes = 3000},
    {.name = "LocalShortPieceAt1",
     .phase = PhaseLocalRepair,
     .piece = "x",
     .percentBefore = 1,
     .localBytes = 1},
    {.name = "LocalPieceWithNulCountsWhole",
     .phase = PhaseLocalRepair,
     .piece = std::string("\r\0\n\0", 4),
     .localBytes = 4},
    {.name = "LocalEmptyPieceIgnored", .phase = PhaseLocalRepair, .piece = "x", .length = 0},
    // ping
    {.name = "PingReplyWithTtl",
     .phase = PhaseNetworkCheck,
     .piece = kPingReply,
     .networkAvailable = true,
     .localEnabled = true},
    {.name = "PingTimeoutEnablesLocal",
     .phase = PhaseNetworkCheck,
     .piece = kPingTimeout,
     .localEnabled = true},
    {.name = "PingEnglishReply",
     .phase = PhaseNetworkCheck,
     .piece = "Reply from 93.184.216.34: bytes=32 time=7ms TTL=56\r\n",
     .networkAvailable = true,
     .localEnabled = true},
    {.name = "PingExpiredInTransit",
     .phase = PhaseNetworkCheck,
     .piece = Gbk(L"来自 10.0.0.1 的回复: TTL 传输中过期。\r\n"),
     .localEnabled = true},
    {.name = "PingHostUnreachable",
     .phase = PhaseNetworkCheck,
     .piece = Gbk(L"来自 192.168.1.5 的回复: 无法访问目标主机。\r\n"),
     .localEnabled = true},
    {.name = "PingTtlAfterNul",
     .phase = PhaseNetworkCheck,
     .piece = "TT" + kNul + "L=56",
     .localEnabled = true},
    {.name = "PingEmptyPiece", .phase = PhaseNetworkCheck, .piece = "TTL", .length = 0},
    // nothing runs
    {.name = "IdleTtl", .phase = PhaseIdle, .piece = kPingReply},
    {.name = "IdleError", .phase = PhaseIdle, .piece = "\n" + kError},
    {.name = "IdleLongPiece", .phase = PhaseIdle, .piece = std::string(5000, 's')},
};

// Adds the parameter to the fixture by a second base, so RepairFixture itself stays usable for
// plain TEST_F tests such as the one below.
class ConsoleOutput : public RepairFixture, public ::testing::WithParamInterface<OutputCase> {};

// Brings the controller into the case's phase, notes the visible state, delivers one piece and
// compares: with the case where it sets a value, with the noted state where it does not.
TEST_P(ConsoleOutput, Effects) {
    const OutputCase& c = GetParam();
    // StartUp leads into the network check, so ping cases need no further step. Idle cases skip it
    // and deliver to a controller that has nothing running.
    if (c.phase != PhaseIdle) StartUp();
    // The online repair is entered from a started local repair, so its cases go through this step
    // as well, before the next one.
    if (c.phase == PhaseLocalRepair || c.phase == PhaseOnlineRepair) controller->OnBnClickedLocal();
    if (c.phase == PhaseOnlineRepair) CRepairControllerTestAccess::StartOnlineRepair(*controller);
    // Comes after the phase is reached and before the values are noted, so that an unset percent
    // means "still this value".
    if (c.percentBefore) progress.SetPercent(*c.percentBefore);
    // Ends the test here if the phase was not reached, since the comparisons below would then say
    // nothing about the piece.
    ASSERT_EQ(State().phase, c.phase);

    const int percent = progress.Percent();
    const std::wstring progressText = progress.ProgressText();
    const std::wstring status = progress.StatusText();
    const std::string numberText = State().onlinePercentText;
    const bool localEnabled = button.Enabled();
    // Texts logged while getting into the phase lie before this mark and are left out of the
    // checks.
    const size_t mark = log.Size();

    // In the cases with length 0 or -5 the piece still holds text that would have an effect, so
    // reading it despite the length would show up.
    const int length = c.length == -1 ? static_cast<int>(c.piece.size()) : c.length;
    // True is expected for each piece, also for one that is empty or that makes the repair fail.
    EXPECT_TRUE(CRepairControllerTestAccess::Output(*controller, c.piece.data(), length));

    EXPECT_EQ(progress.Percent(), c.percent.value_or(percent));
    EXPECT_EQ(progress.ProgressText(), c.progressText.value_or(progressText));
    EXPECT_EQ(progress.StatusText(), c.status.value_or(status));
    EXPECT_EQ(State().onlinePercentText, c.numberText.value_or(numberText));
    EXPECT_EQ(State().imageVersionSeen, c.imageVersionSeen);
    EXPECT_EQ(State().networkAvailable, c.networkAvailable);
    // A failing online piece returns to PhaseIdle at once; the other cases stay in their phase.
    EXPECT_EQ(State().phase, c.phaseAfter.value_or(c.phase));
    EXPECT_EQ(button.Enabled(), c.localEnabled.value_or(localEnabled));
    const std::vector<std::wstring> texts = TextsSince(mark);
    // rfind with position 0 can match only at the start, so this counts the texts that begin with
    // "prompt ".
    const size_t prompts = static_cast<size_t>(std::count_if(
        texts.begin(), texts.end(), [](const std::wstring& t) { return t.rfind(L"prompt ", 0) == 0; }));
    if (c.prompt.empty()) {
        EXPECT_EQ(prompts, 0u);
    } else {
        // The total and the count of the expected text must both be 1, which rules out a second
        // prompt as well as a wrong one.
        EXPECT_EQ(prompts, 1u);
        EXPECT_EQ(log.Count(c.prompt), 1u);
    }
    if (c.phase == PhaseOnlineRepair) {
        // Any piece with at least one byte ends the waiting, even "18.5%", from which no
        // percentage is taken.
        EXPECT_EQ(State().awaitingOnlineOutput, length <= 0);
    }
    if (c.phase == PhaseLocalRepair) {
        EXPECT_EQ(State().localOutputBytes, c.localBytes);
        EXPECT_EQ(State().localLongPiece, c.longPiece);
        // Stays 0 also where percentBefore put 50 on the progress display: received bytes alone do
        // not move the run's own percentage.
        EXPECT_EQ(State().localPercent, 0);
    }
    if (c.phase == PhaseIdle) {
        // With nothing running, even an error word or 5000 bytes must leave no trace in the log.
        EXPECT_TRUE(texts.empty());
    }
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
