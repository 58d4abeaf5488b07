// What the program gives its dialogs, given to this test program too.
#include <gtest/gtest.h>

#include "framework/CWinApp.h"
#include "tests/support/GdiplusEnvironment.h"

namespace {

// The application object: the worker-thread test registers a main window with it, as start-up does.
CWinApp g_app;

// The program starts GDI+ before its first window and stops it after the last; so does this test program.
const testing::Environment* const g_gdiplus =
    testing::AddGlobalTestEnvironment(new test_support::GdiplusEnvironment);

}  // namespace
