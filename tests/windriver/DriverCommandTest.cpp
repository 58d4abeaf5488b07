#include "tools/windriver/DriverCommand.h"

#include <gtest/gtest.h>

#include "tools/windriver/ArgumentList.h"

using windriver::ArgumentList;
using windriver::DriverCommand;

namespace {

DriverCommand Parse(const wchar_t* line, bool inSession = false) {
    return DriverCommand::Parse(ArgumentList::Split(line), inSession);
}

TEST(DriverCommand, ReadsTheOptionsOfEachCommand) {
    auto c = Parse(L"wait-window --pid 42 --item 1004 --timeout 5000");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.verb, L"wait-window");
    EXPECT_EQ(c.pid, 42u);
    EXPECT_EQ(c.item, 1004);
    EXPECT_EQ(c.TimeoutOr(1), 5000u);

    c = Parse(L"find --exe rezazazu.exe --item 1 --all");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.verb, L"wait-window");
    EXPECT_EQ(c.exe, L"rezazazu.exe");
    EXPECT_TRUE(c.all);
    EXPECT_EQ(c.TimeoutOr(1), 1u);

    c = Parse(L"click --hwnd 0x2003e --item 1002 --notify");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.hwnd, 0x2003eu);
    EXPECT_TRUE(c.notify);

    c = Parse(L"key --hwnd 0x2003e --key escape --here");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.key, L"escape");
    EXPECT_TRUE(c.here);

    c = Parse(L"wait --hwnd 77 --item 1001 --text \"已开始\"");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.text, L"已开始");

    c = Parse(L"screenshot --rect 0,0,320,200 --out \"C:\\shots\\a b.png\"");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.out, L"C:\\shots\\a b.png");
    EXPECT_EQ(c.rect->right, 320);

    c = Parse(L"start --cwd C:\\bench -- bench_dialog.exe --pos 1,2");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.workDir, L"C:\\bench");
    EXPECT_EQ(c.program, (std::vector<std::wstring>{L"bench_dialog.exe", L"--pos", L"1,2"}));

    // Without `--` the program starts at the first word that is no option.
    c = Parse(L"start bench_dialog.exe --topmost");
    ASSERT_TRUE(c.IsValid()) << c.error;
    EXPECT_EQ(c.program, (std::vector<std::wstring>{L"bench_dialog.exe", L"--topmost"}));
}

TEST(DriverCommand, RejectsWhatItCannotCarryOut) {
    const wchar_t* bad[] = {
        L"",
        L"press --hwnd 1",                // unknown command
        L"click --hwnd",                  // missing value
        L"click --hwnd 12 --colour red",  // unknown option
        L"click --item 1002",             // no window outside a session
        L"wait-window --pid 42",          // no item
        L"wait-window --pid 42 --exe a.exe --item 1",
        L"wait-window --pid x --item 1",
        L"wait-window --pid 42 --item 70000",  // ids are 16-bit
        L"wait-window --pid -1 --item 1",
        L"wait --hwnd 5",  // nothing to wait for
        L"wait --hwnd 5 --state pressed",
        L"screenshot --hwnd 5",  // no file
        L"screenshot --out a.png --rect 1,2,3",
        L"start",
        L"list --pid 1 extra.exe",
        L"session --pid 3",
        L"key --hwnd 5",           // no key
        L"key --hwnd 5 --key f4",  // not a key the driver presses
        L"key --key enter",        // no window outside a session
    };
    for (const wchar_t* line : bad) {
        const auto c = Parse(line);
        EXPECT_FALSE(c.IsValid()) << "accepted: " << windriver::ArgumentList::Join({line});
    }
}

TEST(DriverCommand, ASessionRemembersTheTarget) {
    EXPECT_TRUE(Parse(L"click --item 1002", true).IsValid());
    EXPECT_TRUE(Parse(L"screenshot --client --out a.png", true).IsValid());
    EXPECT_TRUE(Parse(L"key --key tab", true).IsValid());
    EXPECT_FALSE(Parse(L"session", true).IsValid());
    EXPECT_FALSE(Parse(L"wait-window", true).IsValid());  // the item is still needed
}

}  // namespace
