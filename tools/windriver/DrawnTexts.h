#pragma once
// DrawnTexts: the texts a window's own controls draw (statics and check boxes; picture buttons carry their
// captions in their pictures), each with its rectangle in a screenshot, so that a reader can check the
// screenshot against what the window holds.
#include <windows.h>

#include <string>
#include <vector>

namespace windriver {

struct DrawnText {
    int id;     // the control's dialog item
    RECT rect;  // relative to the picture's top-left corner
    std::wstring text;
};

class DrawnTexts {
public:
    // The visible statics and check boxes with a text among the children of `windows`, with their rectangles
    // relative to `picture` (screen coordinates), clipped to it and to their parents; texts lying wholly
    // outside are left out. A check box's rectangle is that of its text, without the box.
    static std::vector<DrawnText> Collect(const std::vector<HWND>& windows, const RECT& picture);

    // One line per text, "left top width height<TAB>text" in UTF-8, line breaks of the text as spaces. False
    // when the file cannot be written.
    static bool Write(const std::vector<DrawnText>& texts, const std::wstring& file);
};

}  // namespace windriver
