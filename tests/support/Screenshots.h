#pragma once
// The documentation's pictures (tools/screens.sh): a dialog's frame saved under the folder RZ_SCREENS_DIR
// names, named after the screen's dpi, with the list of the texts its controls draw when RZ_SCREENS_TEXTS is
// set.
#include <windows.h>

#include <functional>
#include <string>

#include "tools/windriver/DrawnTexts.h"

namespace test_support {

// The folder RZ_SCREENS_DIR names; empty when no pictures are wanted.
std::wstring ScreensDir();

// "-96.png" at 96 dpi: the end of a picture's name.
std::wstring DpiPictureSuffix();

// A plain visible pop-up window painted with `brush` at `where`, for a light backdrop behind the dialogs as a
// user's screen shows around them; its class is registered at the first call. The caller destroys it.
HWND CreateBackdrop(const wchar_t* className, HBRUSH brush, const RECT& where);

// Waits settleMs for the controls' first paints to reach the screen, then saves the frame with room for its
// whole shadow as ScreensDir()/file. With RZ_SCREENS_TEXTS set, the texts that the frame's and the content's
// controls draw are written beside it (file + ".texts"), each first given to `adjust`: a control that draws
// something other than its window text says so there. What went wrong, or an empty text.
std::string SaveScreenshot(HWND frame, HWND content, const std::wstring& file, DWORD settleMs,
                           const std::function<void(windriver::DrawnText&)>& adjust = {});

}  // namespace test_support
