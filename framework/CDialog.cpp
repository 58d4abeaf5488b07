#include "framework/CDialog.h"

#include <vector>

#include "framework/CDataExchange.h"
#include "framework/CWinApp.h"

namespace {

// A private, writable copy of a dialog template resource (DLGTEMPLATE or DLGTEMPLATEEX).
class TemplateCopy {
public:
    explicit TemplateCopy(UINT id) {
        HINSTANCE module = AfxGetResourceHandle();
        HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
        if (!info) { return; }
        const DWORD size = ::SizeofResource(module, info);
        HGLOBAL loaded = ::LoadResource(module, info);
        const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
        // The rounding up below would wrap for a size within three bytes of 4 GB (on 32-bit Windows), leaving
        // an empty copy for the whole size; no template is that large.
        if (!bytes || size < sizeof(DLGTEMPLATE) || size > 0x7FFFFFFF) { return; }
        // DWORD elements keep the copy aligned as CreateDialogIndirectParam requires.
        m_words.resize((size + sizeof(DWORD) - 1) / sizeof(DWORD));
        memcpy(m_words.data(), bytes, size);
    }

    bool IsValid() const { return !m_words.empty(); }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

    DWORD* StyleField() {
        auto* bytes = reinterpret_cast<BYTE*>(m_words.data());
        const auto* words = reinterpret_cast<const WORD*>(bytes);
        // DLGTEMPLATEEX: dlgVer 1, signature 0xFFFF, helpID, exStyle, then style.
        const bool extended = words[0] == 1 && words[1] == 0xFFFF;
        return reinterpret_cast<DWORD*>(bytes + (extended ? 12 : 0));
    }

private:
    std::vector<DWORD> m_words;
};

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_parent(parent), m_templateId(templateId) {}

CDialog::~CDialog() {
    // The window outlives the object only by mistake; end it without calling into a half-destroyed object.
    if (m_hWnd) {
        HWND hwnd = UnsubclassWindow();
        if (hwnd && ::IsWindow(hwnd) && ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId()) {
            ::DestroyWindow(hwnd);
        }
    }
}

HWND CDialog::CreateFromTemplate(HWND owner, bool hideDuringInit) {
    TemplateCopy copy(m_templateId);
    if (!copy.IsValid()) { return nullptr; }
    DWORD* style = copy.StyleField();
    m_templateStyle = *style;
    // A modal dialog stays hidden until it has initialised and been placed.
    if (hideDuringInit) { *style &= ~static_cast<DWORD>(WS_VISIBLE); }
    HWND hwnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), copy.Get(), owner,
                                             &CDialog::StaticDlgProc, reinterpret_cast<LPARAM>(this));
    // Focus cues stay hidden until the keyboard is used (PreTranslateMessage shows them). Set once the dialog
    // manager has initialised the state itself (it shows them where the system is set to show them always),
    // and as an update, not a change request, which an owned popup would hand to its owner.
    if (hwnd) {
        ::SendMessageW(hwnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    }
    return hwnd;
}

// The dialog manager calls this for every message of the dialog. At WM_INITDIALOG the object binds itself
// and takes over the window procedure (the dialog manager's procedure becomes m_superProc, so Default()
// reaches it); from then on this procedure answers FALSE and the dialog manager does its default processing.
INT_PTR CALLBACK CDialog::StaticDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) { return FALSE; }
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog || FromHandlePermanent(hwnd) || dialog->m_hWnd) { return FALSE; }
    try {
        dialog->Attach(hwnd);
        dialog->HookWindowProc();
        RECT before{};
        ::GetWindowRect(hwnd, &before);
        const bool visibleBefore = ::IsWindowVisible(hwnd) != FALSE;
        const LRESULT result = dialog->Dispatch(WM_INITDIALOG, wParam, lParam);
        if (dialog->m_modal && !visibleBefore && dialog->m_hWnd == hwnd) {
            dialog->AutoCenterAfterInit(before);
        }
        // A modeless dialog (a window pair's content) takes no focus when it is created: the dialog manager
        // would give it to the first control, which activates the still hidden window and takes activation
        // from the window that has it; under X11 the late focus events of that then restack the windows.
        // It gets the keyboard when the user moves there (CContentDlg::TakeKeyboard).
        if (!dialog->m_modal) { return FALSE; }
        return static_cast<INT_PTR>(result);
    } catch (...) { return FALSE; }
}

void CDialog::AutoCenterAfterInit(const RECT& before) {
    if (m_templateStyle & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) { return; }
    RECT now{};
    ::GetWindowRect(m_hWnd, &now);
    // A dialog that placed itself keeps its place.
    if (now.left != before.left || now.top != before.top) { return; }
    CenterWindow(::GetWindow(m_hWnd, GW_OWNER));
}

void CDialog::CenterWindow(HWND over) {
    if (!m_hWnd) { return; }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    RECT center{};
    if (over && ::IsWindowVisible(over) && !::IsIconic(over)) {
        ::GetWindowRect(over, &center);
        ::GetMonitorInfoW(::MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST), &info);
    } else {
        CWnd* main = AfxGetMainWnd();
        HWND mainWindow = main ? main->m_hWnd : nullptr;
        HMONITOR monitor = mainWindow && ::IsWindow(mainWindow)
                               ? ::MonitorFromWindow(mainWindow, MONITOR_DEFAULTTOPRIMARY)
                               : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        ::GetMonitorInfoW(monitor, &info);
        center = info.rcWork;
    }
    const RECT& area = info.rcWork;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = (center.left + center.right) / 2 - width / 2;
    int y = (center.top + center.bottom) / 2 - height / 2;
    // Keep the whole dialog on the work area: the far edges first, so a dialog larger than the area shows
    // its top-left corner.
    if (x + width > area.right) { x = area.right - width; }
    if (x < area.left) { x = area.left; }
    if (y + height > area.bottom) { y = area.bottom - height; }
    if (y < area.top) { y = area.top; }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) { return -1; }
    HWND owner = m_parent ? m_parent->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this && main->m_hWnd && ::IsWindow(main->m_hWnd)) { owner = main->m_hWnd; }
    }
    if (owner && (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD)) {
        owner = ::GetAncestor(owner, GA_ROOT);
    }
    m_modalOwner = owner;

    // An owner that someone else disabled (another modal loop) stays as it is.
    m_disabledOwner = owner && ::IsWindowEnabled(owner);
    if (m_disabledOwner) { ::EnableWindow(owner, FALSE); }

    m_modal = true;
    m_continueModal = true;
    m_result = -1;
    HWND hwnd = CreateFromTemplate(owner, true);
    if (hwnd && m_continueModal && ::IsWindow(hwnd)) {
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
        RunModalLoop();
    }

    if (m_disabledOwner && ::IsWindow(owner)) { ::EnableWindow(owner, TRUE); }
    if (hwnd && ::IsWindow(hwnd)) {
        // The active window may also be one that this dialog owns (a content that holds the keyboard).
        bool activeIsOurs = false;
        for (HWND active = ::GetActiveWindow(); active && !activeIsOurs;
             active = ::GetWindow(active, GW_OWNER)) {
            activeIsOurs = active == hwnd;
        }
        if (owner && activeIsOurs && ::IsWindowEnabled(owner)) { ::SetActiveWindow(owner); }
        ::DestroyWindow(hwnd);
    }
    m_disabledOwner = false;
    m_modalOwner = nullptr;
    m_continueModal = false;
    m_modal = false;
    return hwnd ? m_result : -1;
}

void CDialog::RunModalLoop() {
    HWND hwnd = m_hWnd;
    MSG msg{};
    while (m_continueModal) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) { break; }
        if (got == 0) {
            // WM_QUIT belongs to the loop outside ours: hand it on.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!PreTranslateInput(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (!::IsWindow(hwnd)) { break; }
    }
}

bool CDialog::PreTranslateInput(MSG* msg) { return msg->hwnd && PreTranslateTree(m_hWnd, msg); }

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd) { return FALSE; }
    m_templateId = templateId;
    m_parent = parent;
    m_modal = false;
    return CreateFromTemplate(parent ? parent->m_hWnd : nullptr, false) != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
    if (!m_modal) { return; }
    m_result = result;
    m_continueModal = false;
    // The loop may be waiting in GetMessage, e.g. when this runs inside a message sent from another thread.
    if (m_hWnd) { ::PostMessageW(m_hWnd, WM_NULL, 0, 0); }
}

BOOL CDialog::OnInitDialog() {
    CDataExchange dx(this);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }
void CDialog::OnClose() { OnCancel(); }
void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !m_hWnd) { return FALSE; }
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
            case VK_TAB:
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                ShowKeyboardCues();
                break;
            default:
                break;
        }
    }
    if (PressFocusedButton(msg)) { return TRUE; }
    return ::IsDialogMessageW(m_hWnd, msg) ? TRUE : FALSE;
}

BOOL CDialog::PressFocusedButton(const MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || !m_hWnd) { return FALSE; }
    // The key reaches the window that has the focus; only a button of ours that has it is pressed.
    HWND focus = msg->hwnd;
    if (!focus || focus != ::GetFocus() || ::GetParent(focus) != m_hWnd || !::IsWindowEnabled(focus) ||
        !::IsWindowVisible(focus)) {
        return FALSE;
    }
    wchar_t className[16] = {};
    ::GetClassNameW(focus, className, 16);
    if (lstrcmpiW(className, L"Button") != 0) { return FALSE; }
    const LONG_PTR type = ::GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) { return FALSE; }
    const int id = ::GetDlgCtrlID(focus);
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(focus));
    return TRUE;
}

void CDialog::ShowKeyboardCues() {
    if (!m_hWnd || m_keyboardCues) { return; }
    m_keyboardCues = true;
    // The controls repaint themselves (and with them the cue) when their state changes.
    ::SendMessageW(m_hWnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_INITDIALOG:
            result = OnInitDialog();
            return TRUE;
        case WM_CLOSE:
            // Handled here and at once, so whoever sent WM_CLOSE finds the loop ending when SendMessage
            // returns.
            OnClose();
            result = 0;
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
                OnOK();
                result = 0;
                return TRUE;
            }
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL) {
                OnCancel();
                result = 0;
                return TRUE;
            }
            break;
        default:
            break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_superProc) { return ::CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam); }
    if (m_hWnd) { return ::DefDlgProcW(m_hWnd, message, wParam, lParam); }
    return 0;
}
