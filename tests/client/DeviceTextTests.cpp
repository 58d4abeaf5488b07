// The device text of a record is the device type plus one: every 32-bit type a device file can decode to
// gives its sum, without overflow.
#include <gtest/gtest.h>

#include <climits>

#include "client/DeviceText.h"

namespace {

TEST(DeviceText, IsTheDeviceTypePlusOneForEveryThirtyTwoBitType) {
    const struct {
        int32_t type;
        const wchar_t* text;
    } cases[] = {
        {0, L"1"},
        {1, L"2"},
        {2, L"3"},
        {-1, L"0"},
        {INT32_MAX, L"2147483648"},
        {INT32_MAX - 1, L"2147483647"},
        {INT32_MIN, L"-2147483647"},
    };
    for (const auto& c : cases) { EXPECT_EQ(client::DeviceText(c.type), c.text) << c.type; }
}

}  // namespace
