#pragma once
// Where a loaded module (or, for null, the running program) lies on disk, read whole however long the path.
#include <windows.h>

#include <string>

// The module's full path; empty when the system cannot give it whole (a cut path would name another file).
std::wstring ModulePath(HMODULE module);
// The folder holding the module, without a trailing backslash; empty when the path cannot be read.
std::wstring ModuleFolder(HMODULE module);
