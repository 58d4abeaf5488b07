#include "libs/common/CUnelevatedLauncher.h"

#include <windows.h>
#include <exdisp.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "libs/common/CUniqueHandle.h"
#include "libs/common/ChildEnvironment.h"
#include "libs/common/WebAddress.h"

namespace {

// Releases one COM interface pointer when it goes.
template <typename T>
class CComRef {
public:
    CComRef() = default;
    ~CComRef() {
        if (m_p) { m_p->Release(); }
    }
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;
    T** Out() { return &m_p; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_p); }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// COM on the calling thread for a scope; a thread that already has COM keeps it as it is.
class CComScope {
public:
    CComScope() : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~CComScope() {
        if (SUCCEEDED(m_result)) { ::CoUninitialize(); }
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    HRESULT m_result;
};

// The shell's own automation object behind the desktop window: what it is asked to run, it runs in the
// shell's process, with the shell's rights. `desktop` receives the desktop window the shell registered.
bool DesktopShellDispatch(CComRef<IShellDispatch2>& dispatch, HWND* desktop) {
    CComRef<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  windows.OutVoid()))) {
        return false;
    }
    VARIANT location;
    VARIANT root;
    ::VariantInit(&location);
    ::VariantInit(&root);
    long window = 0;
    CComRef<IDispatch> found;
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, found.Out()) !=
            S_OK ||
        !found) {
        return false;
    }
    if (desktop) { *desktop = reinterpret_cast<HWND>(static_cast<LONG_PTR>(window)); }
    CComRef<IServiceProvider> services;
    CComRef<IShellBrowser> browser;
    CComRef<IShellView> view;
    CComRef<IDispatch> background;
    CComRef<IShellFolderViewDual> folderView;
    CComRef<IDispatch> application;
    return SUCCEEDED(found->QueryInterface(IID_IServiceProvider, services.OutVoid())) &&
           SUCCEEDED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid())) &&
           SUCCEEDED(browser->QueryActiveShellView(view.Out())) && view &&
           SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())) &&
           SUCCEEDED(background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid())) &&
           SUCCEEDED(folderView->get_Application(application.Out())) && application &&
           SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, dispatch.OutVoid()));
}

// The shell may still be starting (just after log-on, or on a busy machine its window registry answers a
// moment late): what is asked of it is asked again for a short while. A shell that is not there by then is
// taken as absent, and nothing is opened or started.
template <typename Ask>
bool AskShellSoon(Ask ask) {
    constexpr int kAttempts = 6;
    constexpr DWORD kPauseMs = 500;
    for (int attempt = 1;; ++attempt) {
        if (ask()) { return true; }
        if (attempt == kAttempts) { return false; }
        ::Sleep(kPauseMs);
    }
}

// The process of the user's desktop shell: the one that owns the shell window, or (where the system names
// none) the desktop window the shell registered.
DWORD ShellProcessId() {
    DWORD processId = 0;
    if (HWND shell = ::GetShellWindow()) { ::GetWindowThreadProcessId(shell, &processId); }
    if (processId != 0) { return processId; }
    CComScope com;
    CComRef<IShellDispatch2> unused;
    HWND desktop = nullptr;
    AskShellSoon([&] {
        DesktopShellDispatch(unused, &desktop);
        return desktop != nullptr;
    });
    if (desktop) { ::GetWindowThreadProcessId(desktop, &processId); }
    return processId;
}

// A primary token of the shell's process, fit to start a program with.
CUniqueHandle ShellToken() {
    const DWORD processId = ShellProcessId();
    if (processId == 0 || processId == ::GetCurrentProcessId()) { return {}; }
    CUniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) { return {}; }
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process.Get(), TOKEN_DUPLICATE | TOKEN_QUERY, &token)) { return {}; }
    CUniqueHandle shellToken(token);
    HANDLE primary = nullptr;
    if (!::DuplicateTokenEx(shellToken.Get(),
                            TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT |
                                TOKEN_ADJUST_SESSIONID,
                            nullptr, SecurityImpersonation, TokenPrimary, &primary)) {
        return {};
    }
    return CUniqueHandle(primary);
}

}  // namespace

bool CUnelevatedLauncher::IsElevated() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return true;  // assume the worst
    }
    CUniqueHandle owned(token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) { return true; }
    return elevation.TokenIsElevated != 0;
}

bool CUnelevatedLauncher::OpenWebAddress(const std::wstring& address) {
    if (!web_address::IsWebAddress(address)) { return false; }
    CComScope com;
    CComRef<IShellDispatch2> shell;
    if (AskShellSoon([&] { return DesktopShellDispatch(shell, nullptr); })) {
        BSTR file = ::SysAllocString(address.c_str());
        BSTR verb = ::SysAllocString(L"open");
        VARIANT arguments;
        VARIANT folder;
        VARIANT operation;
        VARIANT show;
        ::VariantInit(&arguments);
        ::VariantInit(&folder);
        ::VariantInit(&operation);
        ::VariantInit(&show);
        operation.vt = VT_BSTR;
        operation.bstrVal = verb;
        show.vt = VT_I4;
        show.lVal = SW_SHOWNORMAL;
        const HRESULT result =
            file && verb ? shell->ShellExecute(file, arguments, folder, operation, show) : E_OUTOFMEMORY;
        ::SysFreeString(file);
        ::SysFreeString(verb);
        if (SUCCEEDED(result)) { return true; }
    }
    // Without the shell's help only a process that holds no more than the user's rights opens the page
    // itself.
    if (IsElevated()) { return false; }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&info) != FALSE;
}

bool CUnelevatedLauncher::StartHidden(const std::wstring& program, const std::wstring& parameters,
                                      const std::wstring& currentFolder) {
    std::wstring commandLine = L"\"" + program + L"\" " + parameters;
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    std::vector<wchar_t> environment = ChildEnvironmentBlock();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
    BOOL started = FALSE;
    if (!IsElevated()) {
        started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, flags,
                                   environment.data(), currentFolder.c_str(), &startup, &process);
    } else {
        CUniqueHandle token = ShellToken();
        if (!token) { return false; }
        started = ::CreateProcessWithTokenW(token.Get(), 0, program.c_str(), line.data(), flags,
                                            environment.data(), currentFolder.c_str(), &startup, &process);
    }
    // Only the start is asked for: the handles it gives are closed at once.
    CUniqueHandle thread(process.hThread);
    CUniqueHandle child(process.hProcess);
    return started != FALSE;
}
