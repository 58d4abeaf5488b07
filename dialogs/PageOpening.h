#pragma once
// Opening a web page for the user, and what the user is told when no page can be opened. The tool runs as
// administrator and opens pages only through the desktop shell, with the user's rights; where the shell does
// not answer nothing opens, and the user is given the address to visit instead of a silent dead end.
#include <string>

class CFeedbackLibrary;

// "无法打开网页，请在浏览器中访问：" followed by the address as it would have been opened.
std::wstring UnopenedPageText(const std::wstring& address);

// Opens `address` (an ordinary web address, see WebAddress.h) with the user's rights. When it cannot be
// opened, says so with the address in a prompt of kind 3 at `scale`, run modally on the calling thread, and
// returns false once that has closed. Any other address opens nothing and shows nothing.
bool OpenPageOrShowAddress(const std::wstring& address, float scale);

// After the feedback library was asked to open a page: when it reports one it could not open, the same
// prompt with that address.
void ShowAddressTheLibraryCouldNotOpen(const CFeedbackLibrary& library, float scale);
