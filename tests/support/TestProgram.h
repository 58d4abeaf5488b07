#pragma once
// Where the running test program lies and the screen it runs on.
#include <string>

namespace test_support {

// The test program's own path, and its folder (where the programs and DLLs under test lie beside it).
std::wstring ExePath();
std::wstring ExeFolder();

// The screen's LOGPIXELSY (0 when the screen cannot be read): tests of one dpi skip themselves at another.
int ScreenDpi();

}  // namespace test_support
