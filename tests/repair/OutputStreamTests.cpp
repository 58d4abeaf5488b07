// DISM's and sfc's output read as streams: a marker, a frame or a character cut by a read is found whole, the
// last frame of a read counts, and sfc's verdict is recognised in each encoding it may write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair/CDismOutputReader.h"
#include "repair/CSfcVerdictReader.h"
#include "tests/repair/RepairFakes.h"
#include "tests/support/TextBytes.h"

namespace repair_test {
namespace {

using test_support::Utf16;
using test_support::Utf8;

const std::string kFrame623 = "\r[===========================62.3%====                      ]";
const std::string kFrame849 = "\r[=================================================84.9%===         ]";
const std::string kFrame100 = "\r[==========================100.0%==========================]";

// What the reader reports after the last piece, and the number texts of the frames it reported on the way.
struct DismStreamCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> numberTexts;
    bool imageVersion;
    bool error;
    std::string errorCode;
    bool codeComplete;
};

void PrintTo(const DismStreamCase& c, std::ostream* os) { *os << c.name; }

class DismStream : public ::testing::TestWithParam<DismStreamCase> {};

TEST_P(DismStream, Findings) {
    const DismStreamCase& c = GetParam();
    CDismOutputReader reader;
    CDismOutputReader::Findings last;
    std::vector<std::string> numbers;
    for (const std::string& piece : c.pieces) {
        last = reader.Read(piece);
        if (last.percentFound) { numbers.push_back(last.numberText); }
    }
    EXPECT_EQ(numbers, c.numberTexts);
    EXPECT_EQ(last.imageVersion, c.imageVersion);
    EXPECT_EQ(last.error, c.error);
    EXPECT_EQ(last.errorCode, c.errorCode);
    EXPECT_EQ(last.errorCodeComplete, c.codeComplete);
}

const std::string kImage = Gbk(L"映像版本: 10.0.19045.3803\r\n");
const std::string kError = Gbk(L"错误");

INSTANTIATE_TEST_SUITE_P(
    Reads, DismStream,
    ::testing::Values(
        DismStreamCase{
            "OneFramePerRead", {kImage, kFrame623, kFrame100}, {"62.3", "100.0"}, true, false, "", false},
        // The last frame of a read, not the first.
        DismStreamCase{
            "TwoFramesInOneRead", {kImage, kFrame849 + kFrame100}, {"100.0"}, true, false, "", false},
        DismStreamCase{"ThreeFramesAndSuccessText",
                       {kFrame623 + kFrame849 + kFrame100 + Gbk(L" 还原操作已成功完成。\r\n")},
                       {"100.0"},
                       false,
                       false,
                       "",
                       false},
        // A frame cut inside "100.0", or just before its "%": found whole at the second read.
        DismStreamCase{"SplitInside100",
                       {kImage, kFrame100.substr(0, 30), kFrame100.substr(30)},
                       {"100.0"},
                       true,
                       false,
                       "",
                       false},
        DismStreamCase{"SplitBeforePercent",
                       {kFrame100.substr(0, 32), kFrame100.substr(32)},
                       {"100.0"},
                       false,
                       false,
                       "",
                       false},
        DismStreamCase{"SplitAfterPercent",
                       {kFrame100.substr(0, 33), kFrame100.substr(33)},
                       {"100.0"},
                       false,
                       false,
                       "",
                       false},
        // Cut one byte at a time: every frame is still reported once, with its whole number.
        DismStreamCase{"ByteByByte",
                       [] {
                           std::vector<std::string> bytes;
                           for (char b : kFrame623 + kFrame100) { bytes.push_back(std::string(1, b)); }
                           return bytes;
                       }(),
                       {"62.3", "100.0"},
                       false,
                       false,
                       "",
                       false},
        // The markers cut by a read.
        DismStreamCase{"ImageVersionSplitInGbkCharacter",
                       {kImage.substr(0, 3), kImage.substr(3)},
                       {},
                       true,
                       false,
                       "",
                       false},
        DismStreamCase{
            "EnglishImageVersionSplit", {"\r\nImage Ver", "sion: 10.0\r\n"}, {}, true, false, "", false},
        DismStreamCase{"ErrorSplitInGbkCharacter",
                       {kFrame100 + "\r\n\r\n" + kError.substr(0, 1), kError.substr(1) + ": 0x800f081f\r\n"},
                       {"100.0"},
                       false,
                       true,
                       "0x800f081f",
                       true},
        DismStreamCase{
            "EnglishErrorSplit", {"\r\n\r\nErr", "or: 0x800f0915\r\n"}, {}, false, true, "0x800f0915", true},
        // Its code cut by a read: unfinished until the text after it comes.
        DismStreamCase{"ErrorCodeCut", {"\r\nError: 8"}, {}, false, true, "8", false},
        DismStreamCase{"ErrorCodeCompleted", {"\r\nError: 8", "7\r\n"}, {}, false, true, "87", true},
        DismStreamCase{
            "ErrorCodeAfterCutColon", {"\r\n" + kError, ": ", "87\r\n"}, {}, false, true, "87", true},
        DismStreamCase{"Windows7UnknownOption",
                       {Gbk(L"\r\n部署映像服务和管理工具\r\n版本: 6.1.7600.16385\r\n\r\n映像版本: "
                            L"6.1.7601.17514\r\n\r\n"),
                        Gbk(L"\r\n错误: 87\r\n\r\nrestorehealth 选项未知。\r\n")},
                       {},
                       true,
                       true,
                       "87",
                       true},
        // At the very first byte of DISM's output an error marker is no error; after it, in a later read, it
        // is.
        DismStreamCase{"ErrorAtStreamStart", {kError + ": 0x800f0954"}, {}, false, false, "", false},
        DismStreamCase{
            "ErrorAtStartOfLaterRead", {"\r\n", kError + ": 14098\r\n"}, {}, false, true, "14098", true},
        // The percentage rules hold for each frame: a "%" without "=" or blank before it counts for nothing.
        DismStreamCase{"FrameWithoutNumberStart", {"\r\n18.5%\r\n"}, {}, false, false, "", false}),
    [](const ::testing::TestParamInfo<DismStreamCase>& info) { return info.param.name; });

// A read that adds nothing to an earlier frame does not report that frame again.
TEST(DismStreamRepeat, EarlierFrameNotReportedAgain) {
    CDismOutputReader reader;
    EXPECT_TRUE(reader.Read(kFrame623).percentFound);
    EXPECT_FALSE(reader.Read("\r\n").percentFound);
    reader.Reset();
    EXPECT_FALSE(reader.Read(Gbk(L"错误: 87")).error) << "a new run starts a new stream";
}

// sfc's verdicts as it writes them (UTF-16LE; 936 or UTF-8 on some builds), cut in every way a pipe may cut
// them. The English texts and the Chinese "no violations" and "repaired" are confirmed by captured runs; the
// other Chinese wordings are not, and are written here as they most likely read.
struct VerdictText {
    const char* name;
    std::wstring text;
    SfcVerdict verdict;
};

const VerdictText kVerdicts[] = {
    // As the Chinese builds write them.
    {"CleanZh", L"Windows 资源保护未找到任何完整性冲突。", SfcVerdict::NoViolations},
    {"RepairedZh", L"Windows 资源保护找到了损坏文件并成功修复了它们。", SfcVerdict::Repaired},
    {"UnrepairedZh", L"Windows 资源保护找到了损坏文件，但无法修复其中某些文件。", SfcVerdict::Unrepaired},
    {"NotPerformedZh", L"Windows 资源保护无法执行请求的操作。", SfcVerdict::NotPerformed},
    {"PendingZh", L"有一个系统修复挂起，需要重新启动才能完成。重新启动 Windows 并再次运行 sfc。",
     SfcVerdict::RestartPending},
    {"PendingZhShort", L"系统修复处于挂起状态，需要重启才能完成。", SfcVerdict::RestartPending},
    {"ProgressOnly", L"验证 100% 已完成。", SfcVerdict::None},
    // As the English builds write them.
    {"CleanEn", L"Windows Resource Protection did not find any integrity violations.",
     SfcVerdict::NoViolations},
    {"RepairedEn", L"Windows Resource Protection found corrupt files and successfully repaired them.",
     SfcVerdict::Repaired},
    {"UnrepairedEn", L"Windows Resource Protection found corrupt files but was unable to fix some of them.",
     SfcVerdict::Unrepaired},
    {"NotPerformedEn", L"Windows Resource Protection could not perform the requested operation.",
     SfcVerdict::NotPerformed},
    {"PendingEn",
     L"There is a system repair pending which requires reboot to complete.  Restart Windows and run "
     L"sfc again.",
     SfcVerdict::RestartPending},
    {"RefusedEn", L"You must be an administrator running a console session in order to use the sfc utility.",
     SfcVerdict::Refused},
};

enum class Encoding { Utf16, Gbk, Utf8 };

struct VerdictCase {
    VerdictText verdict;
    Encoding encoding;
};

std::string Encode(const std::wstring& text, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf16:
            return Utf16(text);
        case Encoding::Gbk:
            return Gbk(text);
        case Encoding::Utf8:
            return Utf8(text);
    }
    return {};
}

class SfcVerdictStream : public ::testing::TestWithParam<VerdictCase> {};

// The report's head, the last progress frames and the verdict, in one read and cut at every byte.
TEST_P(SfcVerdictStream, RecognisedWhereverCut) {
    const VerdictCase& c = GetParam();
    const std::wstring report =
        L"\r\n开始系统扫描。此过程将需要一些时间。\r\r\n\r\r\n开始系统扫描的验证阶段。\r\r\n\r验证 99% "
        L"已完成。\r验证 100% 已完成。\r\r\n\r\r\n" +
        c.verdict.text + L"\r\r\n";
    const std::string bytes = Encode(report, c.encoding);
    CSfcVerdictReader whole;
    EXPECT_EQ(whole.Add(bytes), c.verdict.verdict);
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        CSfcVerdictReader reader;
        reader.Add(bytes.substr(0, cut));
        ASSERT_EQ(reader.Add(bytes.substr(cut)), c.verdict.verdict) << "cut at " << cut;
    }
    CSfcVerdictReader byteByByte;
    for (char b : bytes) { byteByByte.Add(std::string(1, b)); }
    EXPECT_EQ(byteByByte.Verdict(), c.verdict.verdict);
}

std::vector<VerdictCase> AllVerdictCases() {
    std::vector<VerdictCase> cases;
    for (const VerdictText& verdict : kVerdicts) {
        cases.push_back({verdict, Encoding::Utf16});
        // An English text in 936 is plain ASCII: once is enough.
        cases.push_back({verdict, Encoding::Gbk});
        cases.push_back({verdict, Encoding::Utf8});
    }
    return cases;
}

std::string VerdictCaseName(const ::testing::TestParamInfo<VerdictCase>& info) {
    const char* const encodings[] = {"Utf16", "Gbk", "Utf8"};
    return std::string(info.param.verdict.name) + encodings[static_cast<int>(info.param.encoding)];
}

INSTANTIATE_TEST_SUITE_P(Texts, SfcVerdictStream, ::testing::ValuesIn(AllVerdictCases()), VerdictCaseName);

// A run's output is one stream: a new run starts without the old verdict, and the latest verdict counts.
TEST(SfcVerdictRuns, ResetAndLatestVerdict) {
    CSfcVerdictReader reader;
    reader.Add(
        Utf16(L"Windows Resource Protection found corrupt files but was unable to fix some of them.\r\r\n"));
    EXPECT_EQ(reader.Verdict(), SfcVerdict::Unrepaired);
    reader.Reset();
    EXPECT_EQ(reader.Verdict(), SfcVerdict::None);
    reader.Add(Utf16(L"Windows 资源保护找到了损坏文件并成功修复了它们。\r\r\n"));
    EXPECT_EQ(reader.Verdict(), SfcVerdict::Repaired);
    // Far more output than the reader keeps, with the verdict at its end: still found, still aligned.
    reader.Reset();
    reader.Add(std::string(3, 'x'));
    for (int i = 0; i < 3000; ++i) { reader.Add(Utf16(L"\r验证 50% 已完成。")); }
    EXPECT_EQ(reader.Add(Utf16(L"\r\r\nWindows 资源保护未找到任何完整性冲突。\r\r\n")),
              SfcVerdict::NoViolations)
        << "also when one byte stood before the UTF-16 text";
}

}  // namespace
}  // namespace repair_test
