#pragma once
// CDeviceTypeCipher: turns the Base64 text of a service client's device file into its plaintext, and back
// for the maintainer tool, with the device key and initial counter block shared with the service clients.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/CAesCipher.h"

class CDeviceTypeCipher {
public:
    using CounterBlock = std::array<std::uint8_t, CAesCipher::kBlockSize>;
    // Bytes of the device key that form the AES-128 key; the key text has two more that take no part.
    static constexpr std::size_t kKeyBytes = 16;
    // Longest plaintext whose text still fits the 254 characters that discovery reads from a device file.
    static constexpr std::size_t kMaxPlaintext = 175;

    explicit CDeviceTypeCipher(const CounterBlock& counterBlock) : m_counterBlock(counterBlock) {}

    // Decrypts text into output (outputSize bytes) with the first 16 bytes of deviceKey and returns the
    // length of the plaintext up to its first zero byte. An output smaller than the text is left as it was
    // (result 0). An invalid Base64 text still decrypts whatever was decoded before the fault.
    unsigned DecryptDeviceTypeText(const char* text, char* output, std::size_t outputSize,
                                   const char* deviceKey);

    // The device file text for plaintext: zero-padded to whole blocks (at least one zero byte), encrypted,
    // Base64-encoded. Empty when the plaintext is longer than kMaxPlaintext or deviceKey is shorter than 16.
    std::string EncryptDeviceTypeText(std::string_view plaintext, std::string_view deviceKey);

private:
    CAesCipher m_aes;
    CounterBlock m_counterBlock;
};
