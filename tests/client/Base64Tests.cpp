// The Base64 decoder's exact rules: padding, "+ ", carriage return, invalid characters and the limit.
#include <gtest/gtest.h>

#include <string>

#include "client/Base64.h"
#include "tests/client/TestBytes.h"

namespace {

// Checks Base64Decode against a table of texts, and Base64Encode against the decoder. Each row
// gives a text and a limit; the test compares the returned count (-1 on failure), then the bytes
// written, then the byte just behind them. The encoder test decodes its own output and ends with
// two fixed texts.
struct DecodeCase {
    const char* name;
    const char* text;
    // 0 means no limit: "QUJD" gives 3 bytes with 0, but fails with 2 after writing "AB".
    int limit;
    int result;
    const char* written;  // bytes left in the output, also after a failure
};

TEST(Base64Decode, FollowsTheClientsRules) {
    // "+QUJD" shows the order of work: the group "+QUJ" is written as f9 05 09 before the lone "D"
    // fails.
    const DecodeCase cases[] = {
        {"three bytes", "QUJD", 0, 3, "ABC"},
        {"two with one pad", "QUI=", 0, 2, "AB"},
        {"one with two pads", "QQ==", 0, 1, "A"},
        {"fourth pad ends the text", "QUI=QUJD", 0, 2, "AB"},
        {"third pad alone gives one byte and goes on", "QQ=AQUJD", 0, 4, "AABC"},
        {"empty", "", 0, 0, ""},
        {"leading plus blank skipped", "+ QUJD", 0, 3, "ABC"},
        {"plus without blank is data", "+QUJD", 0, -1, "\xf9\x05\x09"},
        {"carriage return first", "\rQUJD", 0, 0, ""},
        {"carriage return after plus blank", "+ \rQUJD", 0, 0, ""},
        {"carriage return ends", "QUJD\rQUJD", 0, 3, "ABC"},
        {"incomplete last group", "QUJDQU", 0, -1, "ABC"},
        {"lone character", "Q", 0, -1, ""},
        {"invalid character", "QUJDQU!D", 0, -1, "ABC"},
        {"blank inside", "QUJD QUJD", 0, -1, "ABC"},
        {"line feed", "QUJD\nQUJD", 0, -1, "ABC"},
        {"high-bit byte", "QUJDQUJ\xc4", 0, -1, "ABC"},
        {"pad first", "=QUJ", 0, -1, ""},
        {"pad second", "Q=JD", 0, -1, ""},
        {"third pad needs a valid fourth", "QQ=!", 0, -1, ""},
        {"limit reached exactly", "QUJD", 3, 3, "ABC"},
        {"limit passed inside a group", "QUJD", 2, -1, "AB"},
        {"limit passed in a later group", "QUJDQUJD", 4, -1, "ABCA"},
    };
    for (const auto& c : cases) {
        std::uint8_t out[16];
        std::fill(std::begin(out), std::end(out), 0xee);
        const int result = Base64Decode(c.text, out, c.limit);
        EXPECT_EQ(result, c.result) << c.name;
        const std::string expected = c.written;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), expected.size()), expected) << c.name;
        // Groups that fail on a bad or missing character leave no partial bytes: after "QUJDQU"
        // the marker must still stand at index 3.
        EXPECT_EQ(out[expected.size()], 0xee) << c.name << ": wrote past the decoded bytes";
    }
}

TEST(Base64Encode, RoundTripsThroughTheDecoder) {
    const Bytes data = FromHex("00ff10203040506070808182fefd");
    // Lengths 0 to 14 cover the empty text and all three paddings.
    for (std::size_t length = 0; length <= data.size(); ++length) {
        const std::string text = Base64Encode(data.data(), length);
        EXPECT_EQ(text.size() % 4, 0u);
        Bytes out(length + 1, 0xee);
        ASSERT_EQ(Base64Decode(text.c_str(), out.data(), 0), static_cast<int>(length)) << text;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + length), Bytes(data.begin(), data.begin() + length));
    }
    // A round trip alone would also pass if both sides shared a wrong alphabet, so fixed texts pin
    // it.
    EXPECT_EQ(Base64Encode(reinterpret_cast<const std::uint8_t*>("ABC"), 3), "QUJD");
    EXPECT_EQ(Base64Encode(reinterpret_cast<const std::uint8_t*>("A"), 1), "QQ==");
}

}  // namespace
