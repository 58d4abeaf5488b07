#pragma once
// GdiplusEnvironment: GDI+ runs for the whole test program, as it runs for the whole life of the program.
// A test program that draws registers it once with testing::AddGlobalTestEnvironment.
#include <gtest/gtest.h>

#include <memory>

#include "framework/GdiObjects.h"

namespace test_support {

class GdiplusEnvironment : public testing::Environment {
public:
    void SetUp() override { m_session = std::make_unique<CGdiplusSession>(); }
    void TearDown() override { m_session.reset(); }

private:
    std::unique_ptr<CGdiplusSession> m_session;
};

}  // namespace test_support
