#pragma once
// WindowFinder: finds the top-level windows, dialogs and processes of a program under test from outside it.
#include <windows.h>

#include <string>
#include <vector>

#include "tools/windriver/Window.h"

namespace windriver {

class WindowFinder {
public:
    // Top-level windows of the process in Z order (topmost first), without the input-method windows
    // ("Default IME") that every GUI thread owns. Hidden windows only when asked for.
    static std::vector<Window> TopLevel(DWORD pid, bool includeHidden);
    // The topmost top-level window of the process that has an item with this dialog-item id.
    static Window DialogWithItem(DWORD pid, int itemId, bool includeHidden);
    // Ids of the running processes whose image file name is `exeName` (case-insensitive, no folder).
    static std::vector<DWORD> ProcessesNamed(const std::wstring& exeName);
};

}  // namespace windriver
