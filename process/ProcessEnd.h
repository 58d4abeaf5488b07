#pragma once
// How the program ends at once from the middle of a window's initialisation: the feedback library failing
// while the agreement opens, or a newer version reported while the main window opens.

// Ends the process with `exitCode` without running the C runtime's exit: no static object is destroyed and no
// library's detach code runs while a thread the program started (the monitor, a status refresh, the console
// reader, a feedback task) may still be using it. The repair console's commands end with the process (their
// job closes with it); whatever the feedback library still has to send waits in its spool for the next start.
[[noreturn]] void EndProcessNow(unsigned exitCode);
