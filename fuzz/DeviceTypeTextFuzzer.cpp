// Fuzz target for the device file text: Base64Decode with the clients' rules and DecryptDeviceTypeText,
// with exact-size buffers so any write past the promised bound is caught by the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/Base64.h"
#include "client/CDeviceTypeCipher.h"

namespace {

constexpr char kDeviceKey[] = "ABCDEFGHIJKLMNOPQR";
constexpr CDeviceTypeCipher::CounterBlock kCounterBlock = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                                           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

void Check(bool condition) {
    if (!condition) { std::abort(); }
}

// Base64Decode into exactly the bytes it may write: limit when given, otherwise the bound of whole groups.
void DecodeWithLimit(const std::string& text, int limit) {
    const std::size_t bound = std::strlen(text.c_str()) / 4 * 3;
    const std::size_t size = limit > 0 ? static_cast<std::size_t>(limit) : bound;
    std::unique_ptr<std::uint8_t[]> output(new std::uint8_t[size == 0 ? 1 : size]);
    // A zero-size output is one byte that must stay untouched.
    if (size == 0) { output[0] = 0x5A; }
    const int written = Base64Decode(text.c_str(), output.get(), limit);
    Check(written >= -1);
    Check(written <= static_cast<int>(size));
    if (size == 0) { Check(output[0] == 0x5A); }
}

// What the program does with a device file value: the 254-character read buffer of discovery, and others.
void DecryptInto(const std::string& text, std::size_t outputSize) {
    // Texts shorter than one group (empty too) are fed as well: they decode to nothing and copy nothing.
    CDeviceTypeCipher cipher(kCounterBlock);
    std::vector<char> output(outputSize == 0 ? 1 : outputSize, '\x7F');
    const unsigned length = cipher.DecryptDeviceTypeText(text.c_str(), output.data(), outputSize, kDeviceKey);
    Check(length <= outputSize);
    if (outputSize < std::strlen(text.c_str())) { Check(length == 0); }
}

// Encrypting a short plaintext and decrypting its text gives the plaintext back.
void RoundTrip(const std::uint8_t* data, std::size_t size) {
    std::string plaintext;
    for (std::size_t i = 0; i < size && plaintext.size() < CDeviceTypeCipher::kMaxPlaintext; ++i) {
        if (data[i] != 0) { plaintext.push_back(static_cast<char>(data[i])); }
    }
    CDeviceTypeCipher cipher(kCounterBlock);
    const std::string text = cipher.EncryptDeviceTypeText(plaintext, kDeviceKey);
    Check(!text.empty());
    Check(text.size() <= 254);
    char output[255];
    const unsigned length = cipher.DecryptDeviceTypeText(text.c_str(), output, sizeof output, kDeviceKey);
    Check(length == plaintext.size());
    Check(std::memcmp(output, plaintext.data(), plaintext.size()) == 0);

    const std::string encoded = Base64Encode(data, size);
    std::vector<std::uint8_t> decoded(size == 0 ? 1 : size);
    const int written = Base64Decode(encoded.c_str(), decoded.data(), 0);
    Check(written == static_cast<int>(size));
    Check(std::memcmp(decoded.data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) { return 0; }
    // The first byte picks limits and sizes; the rest is the text as read from the file (up to a NUL).
    const std::uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    DecodeWithLimit(text, 0);
    DecodeWithLimit(text, selector % 64);
    DecryptInto(text, 255);
    DecryptInto(text, selector);
    RoundTrip(data + 1, size - 1 > 300 ? 300 : size - 1);
    return 0;
}
