#pragma once
// WaitForDesktopShell: a test that needs the user's desktop shell (a page opened, or a program started with
// the shell's rights) first waits until the shell answers, as it does on a desktop where someone has logged
// on. The program itself asks the shell only for a few seconds, so a prefix whose shell is still starting
// on a busy machine would otherwise fail the test instead of the program.
#include <cstdint>

namespace test_support {

// True once the shell's window registry names a desktop window (or `timeoutMs` has passed: false).
bool WaitForDesktopShell(uint32_t timeoutMs = 60000);

// While it lives, no program of the Wine session reaches the desktop shell's window registry: its class is
// treated as another one that nobody registered, so every request for it fails at once, as on a system
// whose shell does not answer. The setting is volatile: a session that ends forgets it, even after a crash.
class ShellAbsence {
public:
    ShellAbsence();
    ~ShellAbsence();
    ShellAbsence(const ShellAbsence&) = delete;
    ShellAbsence& operator=(const ShellAbsence&) = delete;

    // Whether the shell was made unreachable (the probe of WaitForDesktopShell no longer finds it).
    bool Active() const { return m_active; }

private:
    bool m_active = false;
};

}  // namespace test_support
