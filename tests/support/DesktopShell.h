#pragma once
// WaitForDesktopShell: a test that needs the user's desktop shell (a page opened, or a program started with
// the shell's rights) first waits until the shell answers, as it does on a desktop where someone has logged
// on. The program itself asks the shell only for a few seconds, so a prefix whose shell is still starting
// on a busy machine would otherwise fail the test instead of the program.
#include <cstdint>

namespace test_support {

// True once the shell's window registry names a desktop window (or `timeoutMs` has passed: false).
bool WaitForDesktopShell(uint32_t timeoutMs = 60000);

}  // namespace test_support
