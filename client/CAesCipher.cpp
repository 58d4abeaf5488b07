#include "client/CAesCipher.h"

#include <cstring>

namespace {

constexpr std::uint8_t kSbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

std::uint32_t SubWord(std::uint32_t w) {
    return (std::uint32_t{kSbox[w >> 24]} << 24) | (std::uint32_t{kSbox[(w >> 16) & 0xff]} << 16) |
           (std::uint32_t{kSbox[(w >> 8) & 0xff]} << 8) | kSbox[w & 0xff];
}

std::uint32_t RotWord(std::uint32_t w) { return (w << 8) | (w >> 24); }

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
std::uint8_t Xtime(std::uint8_t b) {
    // The shift is done in int and the cast drops bit 8, so 0x80 becomes 0x1b while 0x40 simply
    // becomes 0x80.
    return static_cast<std::uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0x00));
}

}  // namespace

void CAesCipher::SetKey(const std::uint8_t* key, int length) {
    if (key == nullptr) { return; }
    int rounds = 0;
    switch (length) {
        case 16:
            rounds = 10;
            break;
        case 24:
            rounds = 12;
            break;
        case 32:
            rounds = 14;
            break;
        default:
            return;
    }
    const int nk = length / 4;
    const int total = 4 * (rounds + 1);
    for (int i = 0; i < nk; ++i) {
        m_roundKeys[i] = (std::uint32_t{key[4 * i]} << 24) | (std::uint32_t{key[4 * i + 1]} << 16) |
                         (std::uint32_t{key[4 * i + 2]} << 8) | key[4 * i + 3];
    }
    std::uint8_t rcon = 0x01;
    for (int i = nk; i < total; ++i) {
        std::uint32_t temp = m_roundKeys[i - 1];
        if (i % nk == 0) {
            temp = SubWord(RotWord(temp)) ^ (std::uint32_t{rcon} << 24);
            rcon = Xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        m_roundKeys[i] = m_roundKeys[i - nk] ^ temp;
    }
    m_keyLength = length;
    m_rounds = rounds;
    m_keySet = true;
}

void CAesCipher::SetCounter(const std::uint8_t* block) {
    if (block == nullptr) {
        m_counterSet = false;
        return;
    }
    std::memcpy(m_counter, block, kBlockSize);
    m_counterSet = true;
}

void CAesCipher::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    // state[r + 4c] holds row r of column c, the byte order in which a block enters and leaves the cipher.
    std::uint8_t state[16];
    auto addRoundKey = [&](int round) {
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t w = m_roundKeys[4 * round + c];
            state[4 * c] ^= static_cast<std::uint8_t>(w >> 24);
            state[4 * c + 1] ^= static_cast<std::uint8_t>(w >> 16);
            state[4 * c + 2] ^= static_cast<std::uint8_t>(w >> 8);
            state[4 * c + 3] ^= static_cast<std::uint8_t>(w);
        }
    };
    auto subBytesShiftRows = [&]() {
        std::uint8_t t[16];
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) { t[4 * c + r] = kSbox[state[4 * ((c + r) % 4) + r]]; }
        }
        std::memcpy(state, t, sizeof t);
    };
    auto mixColumns = [&]() {
        for (int c = 0; c < 4; ++c) {
            std::uint8_t* col = state + 4 * c;
            const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
            const std::uint8_t all = a0 ^ a1 ^ a2 ^ a3;
            col[0] = a0 ^ all ^ Xtime(a0 ^ a1);
            col[1] = a1 ^ all ^ Xtime(a1 ^ a2);
            col[2] = a2 ^ all ^ Xtime(a2 ^ a3);
            col[3] = a3 ^ all ^ Xtime(a3 ^ a0);
        }
    };

    std::memcpy(state, in, sizeof state);
    addRoundKey(0);
    for (int round = 1; round < m_rounds; ++round) {
        subBytesShiftRows();
        mixColumns();
        addRoundKey(round);
    }
    subBytesShiftRows();
    addRoundKey(m_rounds);
    std::memcpy(out, state, sizeof state);
}

void CAesCipher::ProcessCtr(const std::uint8_t* input, std::uint8_t* output, std::size_t length) const {
    if (input == nullptr || output == nullptr || !m_keySet || length == 0 || length % kBlockSize != 0 ||
        !m_counterSet) {
        return;
    }
    std::uint8_t counter[kBlockSize];
    std::memcpy(counter, m_counter, kBlockSize);
    for (std::size_t offset = 0; offset < length; offset += kBlockSize) {
        std::uint8_t block[kBlockSize];
        std::memcpy(block, input + offset, kBlockSize);
        EncryptBlock(counter, output + offset);
        for (int i = 0; i < kBlockSize; ++i) { output[offset + i] ^= block[i]; }
        // The service clients count with byte 0 as the least significant byte.
        for (int i = 0; i < kBlockSize; ++i) {
            if (++counter[i] != 0) { break; }
        }
    }
}
