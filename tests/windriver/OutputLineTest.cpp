#include "tools/windriver/OutputLine.h"

#include <gtest/gtest.h>

using windriver::OutputLine;

namespace {

TEST(OutputLine, WritesKeyValuePairsAndReadsThemBack) {
    OutputLine line;
    line.AddHex("hwnd", 0x1a2b)
        .Add("id", 1002)
        .AddRect("rect", RECT{100, 80, 460, 320})
        .AddText("text", L"系统文件修复");
    EXPECT_EQ(line.Str(), "hwnd=0x1a2b id=1002 rect=100,80,460,320 text=\"系统文件修复\"");

    const auto fields = OutputLine::Parse(line.Str());
    EXPECT_EQ(fields.at("hwnd"), "0x1a2b");
    EXPECT_EQ(fields.at("id"), "1002");
    EXPECT_EQ(fields.at("text"), "系统文件修复");
    const auto rect = OutputLine::ParseRect(fields.at("rect"));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->left, 100);
    EXPECT_EQ(rect->bottom, 320);
}

// A text may hold anything a window title can: it must survive quoting, and never split the line.
TEST(OutputLine, QuotedTextsSurviveEveryCharacter) {
    const std::wstring texts[] = {
        L"",          L"a b",          L"say \"hi\"",    L"C:\\dir\\",      L"two\nlines\r\n",
        L"tab\there", L"\x01\x1f\x7f", L"key=value x=1", L"已开始 \"引号\""};
    for (const auto& text : texts) {
        OutputLine line;
        line.AddText("text", text).Add("after", "1");
        EXPECT_EQ(line.Str().find('\n'), std::string::npos);
        const auto fields = OutputLine::Parse(line.Str());
        EXPECT_EQ(OutputLine::FromUtf8(fields.at("text")), text);
        EXPECT_EQ(fields.at("after"), "1");
    }
}

TEST(OutputLine, ParsesBareWordsAndNegativeRects) {
    const auto fields = OutputLine::Parse("done status=3");
    EXPECT_TRUE(fields.count("done"));
    EXPECT_EQ(fields.at("status"), "3");
    const auto rect = OutputLine::ParseRect("-8,-30,1288,1034");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->left, -8);
    EXPECT_EQ(rect->top, -30);
}

TEST(OutputLine, RejectsMalformedNumbersAndRects) {
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,x,4", "1;2;3;4", "1,2,3,4 "}) {
        EXPECT_FALSE(OutputLine::ParseRect(bad)) << bad;
    }
    for (const char* bad : {"", "x", "12ab", "-1", "0x"}) {
        EXPECT_FALSE(OutputLine::ParseNumber(bad)) << bad;
    }
    EXPECT_EQ(OutputLine::ParseNumber("0x1A"), 26u);
    EXPECT_EQ(OutputLine::ParseNumber("4294967295"), 4294967295u);
}

}  // namespace
