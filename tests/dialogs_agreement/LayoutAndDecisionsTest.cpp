// The pure parts of the agreement: where the controls go at both branches of its layout and which addresses
// its link may open. (The feedback question's and the version check's are in tests/feedback.)
#include <gtest/gtest.h>

#include <string>

#include "dialogs/CUsageArgeeementChildDlg.h"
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

}  // namespace
