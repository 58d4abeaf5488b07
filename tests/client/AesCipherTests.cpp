// The block cipher against the published AES vectors, and counter mode with the little-endian counter.
#include <gtest/gtest.h>

#include "client/CAesCipher.h"
#include "tests/client/TestBytes.h"

namespace {

// With a zero input, the first counter-mode block is the plain encryption of the counter block.
Bytes EncryptOneBlock(const Bytes& key, const Bytes& block) {
    CAesCipher aes;
    aes.SetKey(key.data(), static_cast<int>(key.size()));
    aes.SetCounter(block.data());
    Bytes out(16, 0);
    aes.ProcessCtr(out.data(), out.data(), out.size());
    return out;
}

struct BlockVector {
    const char* name;
    const char* key;
    const char* plaintext;
    const char* ciphertext;
};

TEST(AesCipher, PublishedVectorsForAllKeySizes) {
    const BlockVector vectors[] = {
        {"cipher example", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32"},
        {"AES-128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"AES-192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(ToHex(EncryptOneBlock(FromHex(v.key), FromHex(v.plaintext))), v.ciphertext) << v.name;
    }
}

TEST(AesCipher, CounterRunsLittleEndianFromByteZero) {
    // Expected output computed independently: AES-128-ECB of the counter blocks fe ff ff 03.., ff ff ff 03..,
    // 00 00 00 04.. (the carry runs from byte 0 upwards), XORed with the input.
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes counter = FromHex("feffff030405060708090a0b0c0d0e0f");
    const Bytes input = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52ef");
    CAesCipher aes;
    aes.SetKey(key.data(), 16);
    aes.SetCounter(counter.data());
    Bytes out(input.size(), 0);
    aes.ProcessCtr(input.data(), out.data(), out.size());
    EXPECT_EQ(ToHex(out),
              "017d31392fbaad88690e89b98198096ecb381c02ffa8419f3907fbbd0d5ce9e2"
              "b17e673f60b9d5f0ed515ab9f44c4c68");

    // Every call starts again from the stored block, and in-place processing gives the same bytes.
    Bytes inPlace = input;
    aes.ProcessCtr(inPlace.data(), inPlace.data(), inPlace.size());
    EXPECT_EQ(inPlace, out);
}

TEST(AesCipher, AllOnesCounterWrapsToZero) {
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes ones(16, 0xff);
    CAesCipher aes;
    aes.SetKey(key.data(), 16);
    aes.SetCounter(ones.data());
    Bytes stream(32, 0);
    aes.ProcessCtr(stream.data(), stream.data(), stream.size());
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 16), EncryptOneBlock(key, ones));
    EXPECT_EQ(Bytes(stream.begin() + 16, stream.end()), EncryptOneBlock(key, Bytes(16, 0x00)));
}

TEST(AesCipher, ProcessCtrLeavesOutputUntouchedWhenItCannotRun) {
    const Bytes key(16, 0x11);
    const Bytes counter(16, 0x22);
    const Bytes input(32, 0x33);
    struct Case {
        const char* name;
        bool setKey;
        bool setCounter;
        bool nullInput;
        std::size_t length;
    };
    const Case cases[] = {
        {"no key", false, true, false, 16},    {"no counter", true, false, false, 16},
        {"zero length", true, true, false, 0}, {"not whole blocks", true, true, false, 17},
        {"no input", true, true, true, 16},
    };
    for (const auto& c : cases) {
        CAesCipher aes;
        if (c.setKey) { aes.SetKey(key.data(), 16); }
        if (c.setCounter) { aes.SetCounter(counter.data()); }
        Bytes out(32, 0xaa);
        aes.ProcessCtr(c.nullInput ? nullptr : input.data(), out.data(), c.length);
        EXPECT_EQ(out, Bytes(32, 0xaa)) << c.name;
    }

    CAesCipher aes;
    aes.SetKey(key.data(), 16);
    aes.SetCounter(counter.data());
    aes.ProcessCtr(input.data(), nullptr, 16);  // no output: nothing to do, nothing written
}

TEST(AesCipher, InvalidKeysAndClearedCounterAreIgnored) {
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes block = FromHex("00112233445566778899aabbccddeeff");
    const Bytes longKey(20, 0x42);

    CAesCipher aes;
    aes.SetKey(longKey.data(), 20);  // not a key length: no key yet
    aes.SetKey(nullptr, 16);
    aes.SetCounter(block.data());
    Bytes out(16, 0);
    aes.ProcessCtr(out.data(), out.data(), 16);
    EXPECT_EQ(out, Bytes(16, 0));

    aes.SetKey(key.data(), 16);
    aes.SetKey(longKey.data(), 20);  // keeps the previous schedule
    aes.ProcessCtr(out.data(), out.data(), 16);
    EXPECT_EQ(ToHex(out), "69c4e0d86a7b0430d8cdb78070b4c55a");

    aes.SetCounter(nullptr);
    Bytes again(16, 0);
    aes.ProcessCtr(again.data(), again.data(), 16);
    EXPECT_EQ(again, Bytes(16, 0));
}

}  // namespace
