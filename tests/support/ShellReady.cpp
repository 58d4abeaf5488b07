// shell_ready [MS]: exits 0 once the desktop shell of the Wine session answers, 1 when it has not within MS
// milliseconds (default 20000). tools/wine-run.sh asks it before a session that runs one test program alone.
#include <windows.h>

#include <cwchar>

#include "tests/support/DesktopShell.h"

int wmain(int argc, wchar_t** argv) {
    const unsigned long timeoutMs = argc > 1 ? std::wcstoul(argv[1], nullptr, 10) : 20000;
    return test_support::WaitForDesktopShell(static_cast<uint32_t>(timeoutMs)) ? 0 : 1;
}
