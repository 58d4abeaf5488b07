// The pure parts of the feedback question and the version check: where the question's controls go at both
// branches of its layout, the texts of a feedback record, the keys it swallows, and what the user is told
// about a newer version.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "feedbackdialog/CProblemSolvingFeedbackChildDlg.h"
#include "mainwindow/VersionCheck.h"

namespace {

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
