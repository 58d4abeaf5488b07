#include "client/CDeviceTypeCipher.h"

#include <cstring>
#include <vector>

#include "client/Base64.h"

unsigned CDeviceTypeCipher::DecryptDeviceTypeText(const char* text, char* output, std::size_t outputSize,
                                                  const char* deviceKey) {
    m_aes.SetKey(reinterpret_cast<const std::uint8_t*>(deviceKey), static_cast<int>(kKeyBytes));
    m_aes.SetCounter(m_counterBlock.data());

    const std::size_t n = std::strlen(text);
    const std::size_t bound = n / 4 * 3;
    const std::size_t blocks = (bound + CAesCipher::kBlockSize - 1) / CAesCipher::kBlockSize;
    std::vector<std::uint8_t> work(blocks * CAesCipher::kBlockSize, 0);
    // A failed decode is not an error here: what was decoded before the fault is decrypted, the rest is zero.
    // Whole groups never yield more than bound bytes, so a bound of 0 ("no limit") cannot overrun either.
    Base64Decode(text, work.data(), static_cast<int>(bound));

    if (outputSize < n) { return 0; }
    std::memset(output, 0, outputSize);
    m_aes.ProcessCtr(work.data(), work.data(), work.size());
    // A short text can still round up to more blocks than the output holds; only what fits is kept.
    // A text under four characters decodes to nothing: there is nothing to copy (and no buffer to copy from).
    if (!work.empty()) {
        std::memcpy(output, work.data(), work.size() < outputSize ? work.size() : outputSize);
    }
    const void* end = std::memchr(output, 0, outputSize);
    return static_cast<unsigned>(end ? static_cast<const char*>(end) - output : outputSize);
}

std::string CDeviceTypeCipher::EncryptDeviceTypeText(std::string_view plaintext, std::string_view deviceKey) {
    if (plaintext.size() > kMaxPlaintext || deviceKey.size() < kKeyBytes) { return {}; }
    const std::size_t blocks = plaintext.size() / CAesCipher::kBlockSize + 1;
    std::vector<std::uint8_t> data(blocks * CAesCipher::kBlockSize, 0);
    std::memcpy(data.data(), plaintext.data(), plaintext.size());
    m_aes.SetKey(reinterpret_cast<const std::uint8_t*>(deviceKey.data()), static_cast<int>(kKeyBytes));
    m_aes.SetCounter(m_counterBlock.data());
    m_aes.ProcessCtr(data.data(), data.data(), data.size());
    return Base64Encode(data.data(), data.size());
}
