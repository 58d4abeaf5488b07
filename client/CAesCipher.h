#pragma once
// CAesCipher: the AES block cipher (encrypting direction only) driven in counter mode with a
// little-endian counter, as the service clients use it for the device type.
#include <cstddef>
#include <cstdint>

class CAesCipher {
public:
    static constexpr int kBlockSize = 16;

    CAesCipher() = default;

    // Computes the round keys for a 16-, 24- or 32-byte key; a null key or any other length does nothing.
    void SetKey(const std::uint8_t* key, int length);
    // Stores a copy of the 16-byte initial counter block; null forgets it.
    void SetCounter(const std::uint8_t* block);
    // XORs length bytes with the key stream; does nothing unless a key and a counter are set and length is a
    // non-zero multiple of 16. Input and output may be the same buffer. Every call counts from the stored
    // initial block.
    void ProcessCtr(const std::uint8_t* input, std::uint8_t* output, std::size_t length) const;

private:
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    bool m_keySet = false;
    std::uint32_t m_roundKeys[60] = {};
    int m_keyLength = 0;
    int m_rounds = 0;
    bool m_counterSet = false;
    std::uint8_t m_counter[kBlockSize] = {};
};
