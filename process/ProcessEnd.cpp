#include "process/ProcessEnd.h"

#include <windows.h>

void EndProcessNow(unsigned exitCode) {
    // std::exit would run the static destructors while the other threads go on (the progress lock could be
    // closed under the monitor thread); TerminateProcess stops every thread first and then runs nothing more.
    ::TerminateProcess(::GetCurrentProcess(), exitCode);
    // Not reached; should the system refuse, the process still ends without the C runtime's exit.
    ::ExitProcess(exitCode);
}
