#pragma once
// The device text every feedback record carries: the device type plus one, in decimal ("1" no service
// client, "2" Quillstone, "3" Vireo). The device type comes from a file on a USB drive and may be any 32-bit
// number: the sum is taken in 64 bits, so that 2147483647 gives "2147483648" rather than overflowing.
#include <cstdint>
#include <string>

namespace client {

std::wstring DeviceText(int32_t deviceType);

}  // namespace client
