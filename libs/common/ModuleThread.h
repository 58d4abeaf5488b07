#pragma once
// A thread that keeps the module holding this code (the DLL, or the program) loaded until its work has
// returned, so that whoever started it may stop waiting, or be unloaded, without pulling code from under it.
#include <windows.h>

#include <functional>

#include "libs/common/CUniqueHandle.h"

// Runs `work` on a new thread named `name`; nothing thrown leaves the thread. Empty when no thread could be
// started: then the work has not run and is dropped here. `threadId` receives the new thread's id, if given.
CUniqueHandle StartModuleThread(const wchar_t* name, std::function<void()> work, DWORD* threadId = nullptr);
