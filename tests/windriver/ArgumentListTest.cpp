/*
 * Checks ArgumentList against fixed command lines and against the system's parser. One test splits
 * literal lines; the other joins awkward arguments and wants the same list back from both Split
 * and CommandLineToArgvW.
 */
#include "tools/windriver/ArgumentList.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

using windriver::ArgumentList;

namespace {

struct SplitCase {
    const wchar_t* line;
    std::vector<std::wstring> args;
};

TEST(ArgumentList, SplitsLikeWindowsPrograms) {
    // Blanks alone give no argument, but an empty pair of quotes gives an empty one. Quotes in the
    // middle of a word only protect the blank inside them and do not start a new argument.
    const SplitCase cases[] = {
        {L"", {}},
        {L"   \t ", {}},
        {L"click --hwnd 0x1a --item 1002", {L"click", L"--hwnd", L"0x1a", L"--item", L"1002"}},
        {L"start \"C:\\Program Files\\x.exe\" a", {L"start", L"C:\\Program Files\\x.exe", L"a"}},
        {L"wait --text \"已开始\"", {L"wait", L"--text", L"已开始"}},
        {L"a\"b c\"d", {L"ab cd"}},
        {L"C:\\dir\\x.exe", {L"C:\\dir\\x.exe"}},
        {L"\"\" x", {L"", L"x"}},
        {L"a\\\\\"b c\"", {L"a\\b c"}},  // 2 backslashes + quote: one backslash, quote groups
        {L"a\\\"b", {L"a\"b"}},          // 1 backslash + quote: a literal quote
        {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
        {L"x\r\n", {L"x"}},
    };
    for (const auto& c : cases) { EXPECT_EQ(ArgumentList::Split(c.line), c.args) << "line: " << c.line; }
}

// What Join writes must come back unchanged both through our Split and through the system's own parser,
// since the programs we start read their arguments with it.
TEST(ArgumentList, JoinRoundTripsThroughTheSystemParser) {
    // Most of these need Quote to act: blanks, an empty text, inner quotes, and backslashes that
    // end up right before the closing quote. The first is a plain path, because CommandLineToArgvW
    // reads the program name by simpler rules than the rest.
    const std::vector<std::wstring> args = {L"C:\\bench\\bench_dialog.exe",
                                            L"plain",
                                            L"with space",
                                            L"",
                                            L"quote\"inside",
                                            L"trailing\\",
                                            L"trailing space\\",
                                            L"\\\\server\\share\\",
                                            L"a\\\\\"b",
                                            L"系统 文件",
                                            L"tab\there"};
    const std::wstring line = ArgumentList::Join(args);
    EXPECT_EQ(ArgumentList::Split(line), args);

    int count = 0;
    wchar_t** parsed = ::CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(parsed, nullptr);
    // The strings are copied before LocalFree releases the block they lie in.
    std::vector<std::wstring> system(parsed, parsed + count);
    ::LocalFree(parsed);
    EXPECT_EQ(system, args);
}

}  // namespace
