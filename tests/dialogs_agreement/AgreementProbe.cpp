/*
 * Looks at the program's windows from outside and reports what a test can compare: text, handles,
 * pixels and recorded calls. Prompts are found by polling the top-level windows for one that holds
 * the prompt's text control, and the pair found is then left out when the other windows are
 * counted. Both picture functions paint through the same white canvas, so their results can be
 * compared pixel by pixel. The call record works through a temporary file whose path is handed
 * over in an environment variable.
 */
#include "tests/dialogs_agreement/AgreementProbe.h"

#include <fstream>
#include <iterator>

#include "controls/DrawHelpers.h"
#include "controls/PngResource.h"
#include "dialogs/CPromptChildDlg.h"
#include "res/resource.h"
#include "tests/support/DibCanvas.h"
#include "tools/windriver/OutputLine.h"

namespace agreement_test {

namespace {

// A white 32-bit canvas of a size that a drawing function paints into; its pixels afterwards.
template <typename Paint>
std::vector<uint32_t> Capture(SIZE size, Paint paint) {
    test_support::DibCanvas canvas(size.cx, size.cy);
    if (!canvas) { return {}; }
    const RECT all{0, 0, size.cx, size.cy};
    ::FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    paint(canvas.Dc(), all);
    return canvas.Colours();
}

struct PromptSearch {
    DWORD pid;
    HWND content;
};

// Returning FALSE ends the enumeration at the first match; without a match `content` keeps the
// null it started with.
BOOL CALLBACK FindPromptContent(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<PromptSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && ::IsWindowVisible(window) && ::GetDlgItem(window, IDC_PROMPT_TEXT)) {
        search->content = window;
        return FALSE;
    }
    return TRUE;
}

struct VisibleCount {
    DWORD pid;
    HWND skip[2];
    int count;
};

// Always returns TRUE, since the count needs the whole enumeration.
BOOL CALLBACK CountVisible(HWND window, LPARAM param) {
    auto* count = reinterpret_cast<VisibleCount*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid == count->pid && ::IsWindowVisible(window) && window != count->skip[0] &&
        window != count->skip[1]) {
        ++count->count;
    }
    return TRUE;
}

}  // namespace

namespace {

std::wstring FreshTempFile(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    // With 0 as its number GetTempFileNameW picks an unused name and creates the file. Deleting it
    // keeps just the name, so a record without calls reads as no lines.
    wchar_t file[MAX_PATH] = {};
    ::GetTempFileNameW(folder, prefix, 0, file);
    ::DeleteFileW(file);
    return file;
}

}  // namespace

// m_path is declared before m_env and so is ready when the variable takes its value.
CallRecord::CallRecord() : m_path(FreshTempFile(L"rzf")), m_env(L"RZ_FEEDBACK_RECORD", m_path) {}

CallRecord::~CallRecord() { ::DeleteFileW(m_path.c_str()); }

std::vector<std::wstring> CallRecord::Lines() const { return ReadLines(m_path); }

std::vector<std::wstring> ReadLines(const std::wstring& path) {
    // Binary mode keeps line ends as written; the loop below strips a '\r' itself.
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) { return {}; }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::wstring> lines;
    // "a\r\n\nb" gives "a", "" and "b": empty lines count, a last line needs no '\n', and a final
    // '\n' adds no extra line.
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) { end = bytes.size(); }
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') { line.pop_back(); }
        lines.push_back(windriver::OutputLine::FromUtf8(line));
        start = end + 1;
    }
    return lines;
}

PromptSeen WaitForPrompt(DWORD threadId, DWORD timeoutMs) {
    PromptSeen seen;
    WaitUntil(
        [&] {
            HWND content = nullptr;
            if (threadId != 0) {
                content = FindDialogWithItem(threadId, IDC_PROMPT_TEXT);
            } else {
                PromptSearch search{::GetCurrentProcessId(), nullptr};
                ::EnumWindows(&FindPromptContent, reinterpret_cast<LPARAM>(&search));
                content = search.content;
            }
            // The frame is the content's owner, not its parent. Both must be visible before the
            // wait ends.
            HWND frame = content ? ::GetWindow(content, GW_OWNER) : nullptr;
            if (!frame || !::IsWindowVisible(frame)) { return false; }
            // Set only on success, so a null content after the wait means it timed out.
            seen.content = content;
            seen.frame = frame;
            return true;
        },
        timeoutMs);
    if (!seen.content) { return seen; }
    wchar_t text[512] = {};
    ::GetWindowTextW(::GetDlgItem(seen.content, IDC_PROMPT_TEXT), text, 512);
    seen.text = text;
    seen.cancelShown = ::IsWindowVisible(::GetDlgItem(seen.content, IDC_PROMPT_CANCEL)) != FALSE;
    // The buttons' pictures are the only visible difference between the kinds; the content says which it
    // drew.
    if (auto* prompt = dynamic_cast<CPromptChildDlg*>(CWnd::FromHandlePermanent(seen.content))) {
        // Stays 0 when no CPromptChildDlg object belongs to the window.
        seen.kind = prompt->GetKind();
    }
    return seen;
}

int OtherVisibleWindows(const PromptSeen& prompt) {
    // Handles of an empty prompt are null and match no window, so nothing is skipped then.
    VisibleCount count{::GetCurrentProcessId(), {prompt.frame, prompt.content}, 0};
    ::EnumWindows(&CountVisible, reinterpret_cast<LPARAM>(&count));
    return count.count;
}

std::vector<uint32_t> DrawnPicture(HWND button) {
    CRect client;
    ::GetClientRect(button, &client);
    // The parent draws an owner-drawn button, so the request goes there. It is sent, not posted,
    // because the canvas and the request live only until the call returns.
    return Capture(SIZE{client.Width(), client.Height()}, [&](HDC dc, const RECT& all) {
        DRAWITEMSTRUCT request{};
        request.CtlType = ODT_BUTTON;
        request.CtlID = static_cast<UINT>(::GetDlgCtrlID(button));
        request.itemAction = ODA_DRAWENTIRE;
        request.hwndItem = button;
        request.hDC = dc;
        request.rcItem = all;
        ::SendMessageW(::GetParent(button), WM_DRAWITEM, request.CtlID, reinterpret_cast<LPARAM>(&request));
    });
}

std::vector<uint32_t> PicturePixels(UINT pngId, SIZE size) {
    auto image = LoadPngResource(pngId);
    return Capture(size, [&](HDC dc, const RECT& all) { DrawImageStretched(dc, all, image.get()); });
}

LRESULT HitTestAt(HWND content, POINT clientPoint) {
    // WM_NCHITTEST carries screen coordinates: with the client origin at (105, 54), point (10, 50)
    // is sent as (115, 104).
    POINT screen = clientPoint;
    ::ClientToScreen(content, &screen);
    return ::SendMessageW(content, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

}  // namespace agreement_test
