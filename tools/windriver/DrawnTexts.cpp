/*
 * Lists the texts that statics, check boxes and radio buttons show in a screenshot, and writes
 * them to a file. Collect runs CollectChild over the children of each window, passing the picture
 * and the result list through a Search. Each control is filtered by class, visibility and text,
 * then clipped in screen coordinates and finally moved to the picture's own. Write prints such a
 * list.
 */
#include "tools/windriver/DrawnTexts.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "libs/common/TextCodec.h"

namespace windriver {

namespace {

bool HasClass(HWND window, const wchar_t* name) {
    wchar_t className[32] = {};
    ::GetClassNameW(window, className, 32);
    return ::lstrcmpiW(className, name) == 0;
}

bool IsCheckBox(HWND window) {
    if (!HasClass(window, L"Button")) { return false; }
    // The button types are numbers in the low style bits, not flags, so they are masked out and
    // compared whole.
    switch (::GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return true;
        default:
            return false;
    }
}

// WM_GETTEXT is sent because GetWindowText does not fetch a control's text from another process.
std::wstring TextOf(HWND window) {
    const int length = static_cast<int>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(
        ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    // Line breaks and tabs would upset Write's format of one line per text with a tab before it.
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n' || c == L'\t') { c = L' '; }
    }
    return text;
}

struct Search {
    RECT picture;
    std::vector<DrawnText>* found;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    const Search& search = *reinterpret_cast<const Search*>(param);
    const bool checkBox = IsCheckBox(child);
    if (!::IsWindowVisible(child) || !(checkBox || HasClass(child, L"Static"))) { return TRUE; }
    std::wstring text = TextOf(child);
    bool blank = true;
    for (wchar_t c : text) { blank = blank && std::iswspace(c); }
    if (blank) { return TRUE; }
    // A check box from 100 to 300, 20 high, gets a left edge of 120. The minimum keeps left from
    // passing right on a control narrower than it is high.
    RECT rect{}, clipped{};
    ::GetWindowRect(child, &rect);
    // A check box's text stands right of its box, a square no wider than the control is high.
    if (checkBox) { rect.left = (std::min)(rect.right, rect.left + (rect.bottom - rect.top)); }
    if (!::IntersectRect(&clipped, &rect, &search.picture)) { return TRUE; }
    // What lies beyond its parents' client areas is never drawn.
    for (HWND parent = ::GetParent(child); parent && parent != ::GetDesktopWindow();
         parent = ::GetParent(parent)) {
        RECT client{};
        ::GetClientRect(parent, &client);
        ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (!::IntersectRect(&clipped, &clipped, &client)) { return TRUE; }
        // Stops at the first window that is no child: for an owned window GetParent gives the
        // owner, whose client area does not clip it.
        if (!(::GetWindowLongPtrW(parent, GWL_STYLE) & WS_CHILD)) { break; }
    }
    ::OffsetRect(&clipped, -search.picture.left, -search.picture.top);
    search.found->push_back({::GetDlgCtrlID(child), clipped, std::move(text)});
    return TRUE;
}

}  // namespace

std::vector<DrawnText> DrawnTexts::Collect(const std::vector<HWND>& windows, const RECT& picture) {
    std::vector<DrawnText> found;
    Search search{picture, &found};
    for (HWND window : windows) {
        if (window) { ::EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&search)); }
    }
    return found;
}

bool DrawnTexts::Write(const std::vector<DrawnText>& texts, const std::wstring& file) {
    FILE* out = ::_wfopen(file.c_str(), L"wb");
    if (!out) { return false; }
    bool written = true;
    for (const DrawnText& entry : texts) {
        const std::string utf8 = ToNarrow(entry.text, CP_UTF8);
        written = std::fprintf(out, "%ld %ld %ld %ld\t%s\n", entry.rect.left, entry.rect.top,
                               entry.rect.right - entry.rect.left, entry.rect.bottom - entry.rect.top,
                               utf8.c_str()) > 0 &&
                  written;
    }
    // fclose flushes, so a full disk may show only here; it stands first so that the file is
    // closed in any case.
    return std::fclose(out) == 0 && written;
}

}  // namespace windriver
