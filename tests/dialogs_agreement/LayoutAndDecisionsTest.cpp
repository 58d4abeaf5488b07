// The pure parts of the agreement, the feedback question and the version check: where the controls go at
// both branches of each layout, which addresses the agreement link may open, the texts of a feedback record,
// and what the user is told about a newer version.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "dialogs/CUsageArgeeementChildDlg.h"
#include "feedback/CProblemSolvingFeedbackChildDlg.h"
#include "feedback/VersionCheck.h"
#include "libs/common/WebAddress.h"

namespace {

TEST(AgreementLayout, DesignPageAndScaledPage) {
    // clang-format off
    struct Case {
        float scale;
        RECT client;
        int captionWidth;
        RECT close, start, agree, link;
    } cases[] = {
        // 600x450 at 1.0: the button centred below the middle; 14 caption steps of 14 pixels.
        {1.0f, {0, 0, 600, 450}, 196, {564, 0, 590, 34}, {170, 275, 430, 344}, {8, 425, 54, 445},
         {60, 425, 256, 445}},
        // A caption width between two steps counts the whole steps only.
        {1.0f, {0, 0, 600, 450}, 209, {564, 0, 590, 34}, {170, 275, 430, 344}, {8, 425, 54, 445},
         {60, 425, 256, 445}},
        // The page a 120-dpi frame creates (719x539): the scaled branch, every length truncated by itself.
        // The row's top is truncated after the subtraction: 539 - 30.0000012 gives 508, not 509.
        {1.2f, {0, 0, 719, 539}, 252, {676, 0, 707, 40}, {204, 330, 516, 412}, {9, 508, 66, 532},
         {72, 508, 324, 532}},
        // Exactly 600 wide is still the design branch, whatever the factor.
        {1.2f, {0, 0, 600, 450}, 196, {557, 0, 588, 40}, {170, 275, 430, 344}, {9, 419, 58, 443},
         {64, 419, 260, 443}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " width " << c.client.right << " caption " << c.captionWidth);
        const auto layout = CUsageArgeeementChildDlg::ComputeLayout(c.client, c.scale, c.captionWidth);
        EXPECT_EQ(CRect(c.close), layout.close);
        EXPECT_EQ(CRect(c.start), layout.start);
        EXPECT_EQ(CRect(c.agree), layout.agree);
        EXPECT_EQ(CRect(c.link), layout.link);
    }
}

TEST(AgreementLink, OnlyWebAddressesAreOpened) {
    // clang-format off
    struct Case {
        const wchar_t* address;
        bool opened;
    } cases[] = {
        {L"https://www.example.com/agreement.html", true},
        {L"http://example.com", true},
        {L"HTTPS://EXAMPLE.COM/A?b=c", true},
        {L"", false},
        {L"https://", false},
        {L"http:///path", false},
        {L"file:///C:/Windows/win.ini", false},
        {L"C:\\Windows\\System32\\cmd.exe", false},
        {L"cmd.exe", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"javascript:alert(1)", false},
        {L"httpx://example.com", false},
        {L" https://example.com", false},
        {nullptr, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.address ? std::string(c.address, c.address + wcslen(c.address))
                                                      : std::string("<null>")));
        EXPECT_EQ(c.opened, web_address::IsWebAddress(c.address));
    }
}

TEST(FeedbackLayout, DesignPageAndScaledPage) {
    // clang-format off
    struct Case {
        float scale;
        RECT client;
        RECT close, solved, unsolved, other;
    } cases[] = {
        {1.0f, {0, 0, 400, 468}, {382, 6, 394, 18},
         {67, 154, 333, 214}, {67, 254, 333, 314}, {67, 354, 333, 414}},
        // The page a 120-dpi frame creates: the first button's left is truncated once, the others' twice.
        {1.2f, {0, 0, 479, 560}, {457, 7, 471, 21},
         {80, 184, 399, 256}, {81, 304, 400, 376}, {81, 424, 400, 496}},
        // Exactly 400 wide stays unscaled and follows the page's own middle.
        {1.2f, {0, 0, 400, 500}, {378, 7, 392, 21},
         {67, 170, 333, 230}, {67, 270, 333, 330}, {67, 370, 333, 430}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " width " << c.client.right);
        const auto layout = CProblemSolvingFeedbackChildDlg::ComputeLayout(c.client, c.scale);
        EXPECT_EQ(CRect(c.close), layout.close);
        EXPECT_EQ(CRect(c.solved), layout.solved);
        EXPECT_EQ(CRect(c.unsolved), layout.unsolved);
        EXPECT_EQ(CRect(c.other), layout.other);
    }
}

TEST(FeedbackRecord, TimeAndDeviceTexts) {
    // clang-format off
    struct Case {
        long long now;
        int deviceType;
        const wchar_t* time;
        const wchar_t* device;
    } cases[] = {
        {1700000000, 0, L"1700000000", L"1"},
        {1700000000, 1, L"1700000000", L"2"},
        {1700000000, 2, L"1700000000", L"3"},
        {0, -1, L"0", L"0"},
        // The time field is a signed 32-bit number; the device text never overflows.
        {2147483648LL, INT_MAX, L"-2147483648", L"2147483648"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " / " << c.deviceType);
        const auto texts =
            CProblemSolvingFeedbackChildDlg::MakeRecordTexts(static_cast<std::time_t>(c.now), c.deviceType);
        EXPECT_EQ(c.time, texts.time);
        EXPECT_EQ(c.device, texts.device);
    }
}

TEST(FeedbackKeys, EscapeAndEnterKeyDownsOnly) {
    // clang-format off
    struct Case {
        UINT message;
        WPARAM key;
        bool swallowed;
    } cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, true}, {WM_KEYDOWN, VK_RETURN, true}, {WM_KEYUP, VK_ESCAPE, false},
        {WM_KEYDOWN, VK_TAB, false},   {WM_CHAR, VK_RETURN, false},   {WM_SYSKEYDOWN, VK_RETURN, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        MSG msg{};
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(c.swallowed, CProblemSolvingFeedbackChildDlg::IsSwallowedKey(msg))
            << "message " << c.message << " key " << c.key;
    }
}

TEST(UpdateNotice, MessageKindAndDownloadByDeviceType) {
    const std::wstring generic = L"检测到当前工具有新的版本，请下载最新版本使用。";
    // clang-format off
    struct Case {
        int deviceType;
        std::wstring message;
        int kind;
        bool download;
    } cases[] = {
        {0, generic, 3, true},
        {1, L"检测到当前工具有新的版本，请在Quillstone客户端下载最新版本使用。", 1, false},
        {2, L"检测到当前工具有新的版本，请在Halcyon客户端下载最新版本使用。", 1, false},
        {-1, generic, 3, true},
        {3, generic, 3, true},
        {INT_MIN, generic, 3, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device type " << c.deviceType);
        const auto notice = UpdateNoticeFor(kNewerVersionExists, c.deviceType);
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(c.message, notice->message);
        EXPECT_EQ(c.kind, notice->promptKind);
        EXPECT_EQ(c.download, notice->openDownloadAddress);
    }
}

TEST(UpdateNotice, NoNoticeUnlessANewerVersionIsReported) {
    for (int result : {0, 1, 2, 4, -1, 30}) {
        for (int deviceType : {0, 1, 2}) {
            EXPECT_FALSE(UpdateNoticeFor(result, deviceType).has_value()) << result << " / " << deviceType;
        }
    }
}

}  // namespace
