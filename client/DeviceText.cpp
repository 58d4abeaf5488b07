/*
 * Turns a device type into decimal text, negatives included: -1 gives "0".
 */
#include "client/DeviceText.h"

namespace client {

std::wstring DeviceText(int32_t deviceType) { return std::to_wstring(static_cast<int64_t>(deviceType) + 1); }

}  // namespace client
