#pragma once
// Where the program lets the system look for DLLs: the system folder only. The program usually starts from a
// folder anybody's downloads land in; a DLL found there would run with the administrator's rights.
namespace app {

// Removes the program's folder and the current folder from the DLL search of this process, for everything
// loaded from now on (a library loaded by its full path, and what it needs, included). Where the system lacks
// SetDefaultDllDirectories (Windows 7 without update KB2533623) only the current folder is removed. Runs by
// itself before anything else of the program (DllSearch.cpp); safe to call again.
void RestrictDllSearch();

// Loads one DLL of ours by its full path, taking what it needs from the system folder only.
void* LoadOwnLibrary(const wchar_t* fullPath);

}  // namespace app
