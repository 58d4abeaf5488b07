// Narrow/wide conversions around the cipher, in the Chinese code page the tests run with.
#include <gtest/gtest.h>
#include <windows.h>

#include "client/TextConversion.h"

namespace {

TEST(TextConversion, WideToNarrowUsesTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), 936u) << "the tests run with the Simplified-Chinese code page";
    EXPECT_EQ(WideToNarrow(L"\u6620\u50cf\u7248\u672c"), "\xD3\xB3\xCF\xF1\xB0\xE6\xB1\xBE");
    EXPECT_EQ(WideToNarrow(L"QUJD+/=="), "QUJD+/==");
    EXPECT_EQ(WideToNarrow(L""), "");
}

TEST(TextConversion, NarrowToWideConvertsTheWholeText) {
    EXPECT_EQ(NarrowToWide("2"), L"2");
    EXPECT_EQ(NarrowToWide(" -12abc"), L" -12abc");
    EXPECT_EQ(NarrowToWide(""), L"");
    EXPECT_EQ(NarrowToWide(nullptr), L"");
}

}  // namespace
