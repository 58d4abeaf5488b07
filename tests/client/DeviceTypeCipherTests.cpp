// Decrypting the device type text: key and counter use, lengths rounded to blocks, short and invalid texts,
// and the maintainer tool's encryption as its inverse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/CDeviceTypeCipher.h"
#include "tests/client/TestBytes.h"

namespace {

constexpr char kKey[] = "TestDeviceKey-0001";
// Byte 0 is the least significant: the second block counts with ff ff 01 .. -> 00 00 02 ..
const Bytes kCounter = FromHex("ffff01030405060708090a0b0c0d0e0f");
// Computed independently with AES-128-ECB of the counter blocks: "2" padded with zeros to one block,
// and "1234567890abcdefXYZ" padded with zeros to two blocks.
constexpr char kTextOfTwo[] = "IEGs5ltrS9pB0Fb6xiU67A==";
constexpr char kTextOfTwoBlocks[] = "I3Of0m5dfOJ44DeYpUFfikq7H4BJzhDRECCOCpEJP5o=";
// The key stream of the second counter block.
const Bytes kSecondKeyStream = FromHex("12e2458049ce10d110208e0a91093f9a");

CDeviceTypeCipher::CounterBlock Counter() {
    CDeviceTypeCipher::CounterBlock block{};
    std::memcpy(block.data(), kCounter.data(), block.size());
    return block;
}

struct Output {
    char bytes[1024];
    Output(char fill = 0) { std::memset(bytes, fill, sizeof bytes); }
    std::string Text() const { return std::string(bytes); }
};

TEST(DeviceTypeCipher, DecryptsWithTheLittleEndianCounter) {
    CDeviceTypeCipher cipher(Counter());
    Output out;
    EXPECT_EQ(cipher.DecryptDeviceTypeText(kTextOfTwoBlocks, out.bytes, sizeof out.bytes, kKey), 19u);
    EXPECT_EQ(out.Text(), "1234567890abcdefXYZ");

    // The same object decrypts again from the initial counter.
    Output again;
    EXPECT_EQ(cipher.DecryptDeviceTypeText(kTextOfTwo, again.bytes, sizeof again.bytes, kKey), 1u);
    EXPECT_EQ(again.Text(), "2");
}

TEST(DeviceTypeCipher, OnePaddedBlockIsProcessedAsTwo) {
    // 24 characters give a bound of 18 bytes, rounded up to 32: the 16 decoded bytes and 16 zero bytes.
    CDeviceTypeCipher cipher(Counter());
    Output out('x');
    EXPECT_EQ(cipher.DecryptDeviceTypeText(kTextOfTwo, out.bytes, sizeof out.bytes, kKey), 1u);
    EXPECT_EQ(out.Text(), "2");
    EXPECT_EQ(Bytes(out.bytes + 1, out.bytes + 16), Bytes(15, 0));
    EXPECT_EQ(Bytes(out.bytes + 16, out.bytes + 32), kSecondKeyStream);
    EXPECT_EQ(Bytes(out.bytes + 32, out.bytes + sizeof out.bytes), Bytes(sizeof out.bytes - 32, 0));
}

TEST(DeviceTypeCipher, OnlyTheFirstSixteenKeyBytesCount) {
    CDeviceTypeCipher cipher(Counter());
    Output out;
    cipher.DecryptDeviceTypeText(kTextOfTwo, out.bytes, sizeof out.bytes, "TestDeviceKey-00??");
    EXPECT_EQ(out.Text(), "2");
}

TEST(DeviceTypeCipher, TextVariantsDecodeAsTheirCompleteGroups) {
    const std::string full = kTextOfTwoBlocks;
    struct Case {
        const char* name;
        std::string text;
        const char* plaintext;
    };
    const Case cases[] = {
        {"plus and blank skipped", "+ " + full, "1234567890abcdefXYZ"},
        {"carriage return ends the text", std::string(kTextOfTwo) + "\r\n", "2"},
        {"trailing incomplete group", full + "QU", "1234567890abcdefXYZ"},
        {"last group cut off", full.substr(0, 42), "1234567890abcdefXYZ"},
    };
    for (const auto& c : cases) {
        CDeviceTypeCipher cipher(Counter());
        Output out;
        cipher.DecryptDeviceTypeText(c.text.c_str(), out.bytes, sizeof out.bytes, kKey);
        EXPECT_EQ(out.Text(), c.plaintext) << c.name;
    }
}

TEST(DeviceTypeCipher, EmptyTextGivesEmptyPlaintext) {
    CDeviceTypeCipher cipher(Counter());
    Output out('x');
    EXPECT_EQ(cipher.DecryptDeviceTypeText("", out.bytes, sizeof out.bytes, kKey), 0u);
    EXPECT_EQ(Bytes(out.bytes, out.bytes + sizeof out.bytes), Bytes(sizeof out.bytes, 0));
}

TEST(DeviceTypeCipher, OutputSmallerThanTheTextIsLeftAlone) {
    CDeviceTypeCipher cipher(Counter());
    char out[23];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(cipher.DecryptDeviceTypeText(kTextOfTwo, out, sizeof out, kKey), 0u);
    EXPECT_EQ(std::string(out, sizeof out), std::string(sizeof out, 'x'));
}

TEST(DeviceTypeCipher, OutputAsLongAsTheTextIsNeverOverrun) {
    // 24 characters fit, but the 32 processed bytes do not: only what fits is written.
    CDeviceTypeCipher cipher(Counter());
    char out[24 + 8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(cipher.DecryptDeviceTypeText(kTextOfTwo, out, 24, kKey), 1u);
    EXPECT_EQ(std::string(out), "2");
    EXPECT_EQ(Bytes(out + 16, out + 24), Bytes(kSecondKeyStream.begin(), kSecondKeyStream.begin() + 8));
    EXPECT_EQ(std::string(out + 24, 8), std::string(8, 'x'));
}

TEST(DeviceTypeCipher, EncryptionIsTheInverse) {
    const std::string plaintexts[] = {"1",
                                      "2",
                                      "-7",
                                      "0123456789abcde",
                                      "0123456789abcdef",
                                      std::string(CDeviceTypeCipher::kMaxPlaintext, '9')};
    CDeviceTypeCipher cipher(Counter());
    for (const auto& plaintext : plaintexts) {
        const std::string text = cipher.EncryptDeviceTypeText(plaintext, kKey);
        ASSERT_FALSE(text.empty()) << plaintext;
        EXPECT_LE(text.size(), 254u) << "a device file holds at most 254 characters";
        Output out('x');
        cipher.DecryptDeviceTypeText(text.c_str(), out.bytes, sizeof out.bytes, kKey);
        EXPECT_EQ(out.Text(), plaintext);
    }
    EXPECT_EQ(cipher.EncryptDeviceTypeText("2", kKey), kTextOfTwo);
    EXPECT_EQ(cipher.EncryptDeviceTypeText(std::string(CDeviceTypeCipher::kMaxPlaintext + 1, '9'), kKey), "");
    EXPECT_EQ(cipher.EncryptDeviceTypeText("2", "short"), "");
}

}  // namespace
