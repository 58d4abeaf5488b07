// GDI+ runs for the whole test program, as it does for the whole life of the application.
#include <gtest/gtest.h>

#include "tests/support/GdiplusEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const gdiplus =
    ::testing::AddGlobalTestEnvironment(new test_support::GdiplusEnvironment);

}  // namespace
