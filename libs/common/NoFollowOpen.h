#pragma once
// Opening a path as itself: a junction or symbolic link is opened, never followed, so nothing behind it
// (another drive, a network share that would be logged on to) is reached by the open alone. What the handle
// then is (its attributes) and where it lies (its final path) are read from the handle, never from the path
// again.
#include <windows.h>

#include <string>

#include "libs/common/CUniqueHandle.h"

// Opens an existing file or folder (a folder with backup semantics) without following a reparse point. Empty
// on failure, with the reason in GetLastError.
CUniqueHandle OpenNoFollow(const std::wstring& path, DWORD access, DWORD sharing);

// The attributes of an open handle (a reparse point shows FILE_ATTRIBUTE_REPARSE_POINT);
// INVALID_FILE_ATTRIBUTES when they cannot be read.
DWORD HandleAttributes(HANDLE handle);

// The final path of an open handle in its usual form (C:\..., \\server\share\...), read whole however long;
// empty on failure.
std::wstring HandleFinalPath(HANDLE handle);
