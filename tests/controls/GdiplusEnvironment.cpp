// GDI+ runs for the whole test program, as it does for the whole life of the application.
#include <gtest/gtest.h>

#include "framework/GdiObjects.h"

namespace {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_session = new CGdiplusSession(); }
    void TearDown() override { delete m_session; }

private:
    CGdiplusSession* m_session = nullptr;
};

[[maybe_unused]] ::testing::Environment* const gdiplus =
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace
