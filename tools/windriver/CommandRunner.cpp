/*
 * Carries out parsed commands on windows and processes and writes the outcome as text lines
 * through m_write. Run picks a handler by verb; the handler resolves its target with
 * ResolveProcesses or ResolveWindow, acts, writes a result or calls Fail, and returns a status.
 * RunSession feeds Run one input line after another and keeps two things between commands: the
 * programs started, and the window last found by wait-window. Commands that name no target fall
 * back on these, so the order of commands in a session matters.
 */
#include "tools/windriver/CommandRunner.h"

#include "tools/windriver/ArgumentList.h"
#include "tools/windriver/Screenshot.h"
#include "tools/windriver/Waiter.h"
#include "tools/windriver/WindowFinder.h"

namespace windriver {

namespace {
constexpr uint32_t kDefaultTimeoutMs = 5000;
constexpr uint32_t kDefaultExitTimeoutMs = 10000;

// A missing window satisfies `gone` and nothing else, so `hidden` and `disabled` hold only for a
// window that exists.
bool HasState(const Window& window, const std::wstring& state) {
    if (state == L"gone") { return !window.Exists(); }
    if (!window.Exists()) { return false; }
    if (state == L"visible") { return window.IsVisible(); }
    if (state == L"hidden") { return !window.IsVisible(); }
    if (state == L"enabled") { return window.IsEnabled(); }
    if (state == L"disabled") { return !window.IsEnabled(); }
    return true;  // exists
}
}  // namespace

OutputLine CommandRunner::Describe(const Window& window, const Window& origin) {
    OutputLine line;
    line.AddHex("hwnd", reinterpret_cast<uintptr_t>(window.Handle()))
        .Add("pid", static_cast<long long>(window.ProcessId()))
        .Add("id", static_cast<long long>(window.ItemId()))
        .AddText("class", window.ClassName())
        .Add("visible", window.IsVisible() ? "1" : "0")
        .Add("enabled", window.IsEnabled() ? "1" : "0")
        .AddHex("style", window.Style())
        .AddHex("exstyle", window.ExStyle())
        .AddRect("rect", window.ScreenRect())
        .AddRect("client", window.ClientScreenRect());
    const bool isChild = (window.Style() & WS_CHILD) != 0;
    if (origin) {
        line.AddRect("rel", window.RectRelativeTo(origin));
    } else if (isChild) {
        line.AddRect("rel", window.RectRelativeTo(window.TopLevel()));
    }
    line.AddText("text", window.Text());
    return line;
}

// Writes one error line and hands `status` back, so a handler can report and return in one
// statement. The hwnd field appears only when the window passed is not empty.
int CommandRunner::Fail(int status, const std::string& kind, const std::string& message,
                        const Window& window) {
    OutputLine line;
    line.Add("error", kind);
    if (window) { line.AddHex("hwnd", reinterpret_cast<uintptr_t>(window.Handle())); }
    line.AddText("message", OutputLine::FromUtf8(message));
    m_write(line.Str());
    return status;
}

// --pid comes before --exe, and both before the program started last. False means that no target
// was named at all, and the error line is then already written. An --exe that matches nothing
// still gives true with an empty list: List then reports a count of 0, WaitWindow keeps looking,
// and WaitExit fails with "0 processes match".
bool CommandRunner::ResolveProcesses(const DriverCommand& command, std::vector<DWORD>& pids) {
    pids.clear();
    if (command.pid) {
        pids.push_back(*command.pid);
    } else if (!command.exe.empty()) {
        pids = WindowFinder::ProcessesNamed(command.exe);
    } else if (!m_started.empty()) {
        pids.push_back(m_started.back()->Id());
    } else {
        Fail(kUsage, "usage", "give --pid or --exe");
        return false;
    }
    return true;
}

// Starts from --hwnd, or else from the window the last wait-window found, and with --item steps
// down to that control. Callers that need a live window test Exists() as well, since a handle can
// outlast its window.
bool CommandRunner::ResolveWindow(const DriverCommand& command, Window& window) {
    window =
        command.hwnd ? Window(reinterpret_cast<HWND>(static_cast<uintptr_t>(*command.hwnd))) : m_lastWindow;
    if (command.item) { window = window.Item(*command.item); }
    return static_cast<bool>(window);
}

int CommandRunner::Run(const DriverCommand& command) {
    if (!command.IsValid()) {
        Fail(kUsage, "usage", command.error);
        return kUsage;
    }
    const std::wstring& v = command.verb;
    if (v == L"list") { return List(command); }
    if (v == L"wait-window") { return WaitWindow(command); }
    if (v == L"info" || v == L"text") { return Info(command); }
    if (v == L"items") { return Items(command); }
    if (v == L"click") { return Click(command); }
    if (v == L"close") { return Close(command); }
    if (v == L"key") { return Key(command); }
    if (v == L"wait") { return Wait(command); }
    if (v == L"wait-exit") { return WaitExit(command); }
    if (v == L"screenshot") { return TakeScreenshot(command); }
    if (v == L"start") { return Start(command); }
    if (v == L"session") { return Fail(kUsage, "usage", "a session cannot be nested"); }
    // Parse rejects unknown verbs, so only `help` gets this far.
    m_write(DriverCommand::Usage());
    return kOk;
}

int CommandRunner::List(const DriverCommand& command) {
    std::vector<DWORD> pids;
    if (!ResolveProcesses(command, pids)) { return kUsage; }
    size_t count = 0;
    for (DWORD pid : pids) {
        for (const Window& window : WindowFinder::TopLevel(pid, command.all)) {
            m_write(Describe(window).Str());
            ++count;
        }
    }
    m_write(OutputLine().Add("count", static_cast<long long>(count)).Str());
    return kOk;
}

int CommandRunner::WaitWindow(const DriverCommand& command) {
    std::vector<DWORD> pids;
    if (!ResolveProcesses(command, pids)) { return kUsage; }
    Window found;
    const bool ok = Waiter(m_clock).Until(
        [&] {
            // A program named by --exe may start while we wait.
            if (!command.exe.empty()) { pids = WindowFinder::ProcessesNamed(command.exe); }
            // The first match wins, in the order of `pids`. The item can be read without a test
            // because Parse refuses wait-window without --item.
            for (DWORD pid : pids) {
                found = WindowFinder::DialogWithItem(pid, *command.item, command.all);
                if (found) { return true; }
            }
            return false;
        },
        command.TimeoutOr(kDefaultTimeoutMs));
    if (!ok) { return Fail(kNotFound, "timeout", "no window with item " + std::to_string(*command.item)); }
    // Set only on success, so a wait that timed out leaves the earlier window as the default
    // target.
    m_lastWindow = found;
    m_write(Describe(found).Str());
    return kOk;
}

int CommandRunner::Info(const DriverCommand& command) {
    Window window;
    if (!ResolveWindow(command, window) || !window.Exists()) {
        return Fail(kNotFound, "not-found", "no such window");
    }
    Window origin;
    if (command.relativeTo) {
        origin = Window(reinterpret_cast<HWND>(static_cast<uintptr_t>(*command.relativeTo)));
    }
    if (command.verb == L"text") {
        m_write(OutputLine()
                    .AddHex("hwnd", reinterpret_cast<uintptr_t>(window.Handle()))
                    .AddText("text", window.Text())
                    .Str());
    } else {
        m_write(Describe(window, origin).Str());
    }
    return kOk;
}

int CommandRunner::Items(const DriverCommand& command) {
    Window window;
    if (!ResolveWindow(command, window) || !window.Exists()) {
        return Fail(kNotFound, "not-found", "no such window");
    }
    const auto children = window.Children();
    for (const Window& child : children) { m_write(Describe(child).Str()); }
    m_write(OutputLine().Add("count", static_cast<long long>(children.size())).Str());
    return kOk;
}

// --notify selects ClickMethod::Command in place of Button. Success means that the click was
// posted, not that the program has dealt with it.
int CommandRunner::Click(const DriverCommand& command) {
    Window window;
    ResolveWindow(command, window);
    const ClickResult result = window.Click(command.notify ? ClickMethod::Command : ClickMethod::Button);
    if (result == ClickResult::Posted) {
        m_write(OutputLine()
                    .Add("click", ToString(result))
                    .AddHex("hwnd", reinterpret_cast<uintptr_t>(window.Handle()))
                    .Add("id", static_cast<long long>(window.ItemId()))
                    .Str());
        return kOk;
    }
    const int status = result == ClickResult::NotFound ? kNotFound
                       : result == ClickResult::Failed ? kFailed
                                                       : kRefused;
    return Fail(status, ToString(result), "click not delivered", window);
}

// WM_CLOSE is only posted here: the window may stay open, for instance to ask a question. Follow
// with `wait --state gone` to learn that it has closed.
int CommandRunner::Close(const DriverCommand& command) {
    Window window;
    if (!ResolveWindow(command, window) || !window.PostClose()) {
        return Fail(kNotFound, "not-found", "no such window");
    }
    m_write(OutputLine()
                .Add("close", "posted")
                .AddHex("hwnd", reinterpret_cast<uintptr_t>(window.Handle()))
                .Str());
    return kOk;
}

int CommandRunner::Key(const DriverCommand& command) {
    Window window;
    if (!ResolveWindow(command, window) || !window.Exists()) {
        return Fail(kNotFound, "not-found", "no such window");
    }
    // Without --here the key goes to the window KeyboardWindow gives, so the result line names
    // `target`, which can differ from the window asked for.
    const Window target = command.here ? window : window.KeyboardWindow();
    if (!target) {
        return Fail(kNotFound, "not-found", "the window's thread has no keyboard window", window);
    }
    if (!target.PressKey(Window::KeyCode(command.key))) {
        return Fail(kFailed, "failed", "key not posted", target);
    }
    m_write(OutputLine()
                .Add("key", "posted")
                .AddHex("hwnd", reinterpret_cast<uintptr_t>(target.Handle()))
                .Add("id", static_cast<long long>(target.ItemId()))
                .Str());
    return kOk;
}

// When both --state and --text are given, both must hold in the same look. `window` is declared
// outside the lambda so that the lines after the wait describe what the last look found.
int CommandRunner::Wait(const DriverCommand& command) {
    Window window;
    const bool ok = Waiter(m_clock).Until(
        [&] {
            // The item may appear (or be replaced) while we wait: look it up again every time.
            ResolveWindow(command, window);
            if (!command.state.empty() && !HasState(window, command.state)) { return false; }
            return !command.text || (window.Exists() && window.Text() == *command.text);
        },
        command.TimeoutOr(kDefaultTimeoutMs));
    if (!ok) {
        Fail(kNotFound, "timeout", "state not reached", window);
        if (window.Exists()) { m_write(Describe(window).Str()); }
        return kNotFound;
    }
    if (window.Exists()) {
        m_write(Describe(window).Str());
    } else {
        m_write(OutputLine().Add("state", "gone").Str());
    }
    return kOk;
}

// The process list is read once here, unlike in WaitWindow, so an --exe must already match. Two
// running copies of one program fail with "2 processes match"; --pid settles which one is meant.
int CommandRunner::WaitExit(const DriverCommand& command) {
    std::vector<DWORD> pids;
    if (!ResolveProcesses(command, pids)) { return kUsage; }
    if (pids.size() != 1) {
        return Fail(kNotFound, "not-found",
                    std::to_string(pids.size()) + " processes match, need exactly one");
    }
    // SYNCHRONIZE is for the wait, the query right for the exit code. For a program of this
    // session the open handle in m_started keeps its process object alive, so the code can be read
    // even after it has ended.
    CUniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pids[0]));
    if (!process) { return Fail(kNotFound, "not-found", "no process " + std::to_string(pids[0])); }
    if (::WaitForSingleObject(process.Get(), command.TimeoutOr(kDefaultExitTimeoutMs)) != WAIT_OBJECT_0) {
        return Fail(kNotFound, "timeout", "process " + std::to_string(pids[0]) + " still runs");
    }
    DWORD code = 0;
    if (!::GetExitCodeProcess(process.Get(), &code)) { return Fail(kFailed, "failed", "no exit code"); }
    // The code is widened from an unsigned DWORD, so 0xC0000005 comes out as 3221225477 and not as
    // a negative number.
    m_write(OutputLine()
                .Add("exit", static_cast<long long>(code))
                .AddHex("exit_hex", code)
                .Add("pid", static_cast<long long>(pids[0]))
                .Str());
    return kOk;
}

// --rect takes precedence and needs no window; otherwise the rectangle is read from the window,
// its client area with --client.
int CommandRunner::TakeScreenshot(const DriverCommand& command) {
    RECT rect{};
    if (command.rect) {
        rect = *command.rect;
    } else {
        Window window;
        if (!ResolveWindow(command, window) || !window.Exists()) {
            return Fail(kNotFound, "not-found", "no such window");
        }
        rect = command.client ? window.ClientScreenRect() : window.ScreenRect();
    }
    std::string error;
    if (!Screenshot(m_clock).Take(rect, command.out, command.TimeoutOr(20000), error)) {
        return Fail(kFailed, "failed", error);
    }
    m_write(OutputLine().AddText("screenshot", command.out).AddRect("rect", rect).Str());
    return kOk;
}

int CommandRunner::Start(const DriverCommand& command) {
    if (!m_inSession) {
        return Fail(kUsage, "usage", "start works inside a session only (the program ends with the session)");
    }
    // Held locally until it runs, so a failed start leaves no entry in m_started and the default
    // process stays the same.
    auto child = std::make_unique<ChildProcess>();
    ChildProcess::Options options;
    options.workDir = command.workDir;
    options.inheritStdHandles = command.inheritOutput;
    if (!child->Start(ArgumentList::Join(command.program), options)) {
        return Fail(kFailed, "failed",
                    "cannot start the program (error " + std::to_string(child->LastError()) + ")");
    }
    m_write(OutputLine().Add("pid", static_cast<long long>(child->Id())).Str());
    // Being last in the list makes it the process meant when --pid and --exe are left out.
    m_started.push_back(std::move(child));
    return kOk;
}

// A bad line does not stop the session: Parse puts the error in the command, Run reports it and
// the loop goes on.
int CommandRunner::RunSession(const std::function<bool(std::string&)>& readLine) {
    m_inSession = true;
    int worst = kOk;
    std::string line;
    while (readLine(line)) {
        const auto args = ArgumentList::Split(OutputLine::FromUtf8(line));
        // Blank lines, lines starting with # and `quit` get no `done` line, so a caller that
        // counts answers must not wait for one.
        if (args.empty() || args[0].rfind(L"#", 0) == 0) { continue; }
        if (args[0] == L"quit") { break; }
        const int status = Run(DriverCommand::Parse(args, true));
        // Keeps the first failure: statuses 0, 1, 4 return 1, not 4.
        if (worst == kOk) { worst = status; }
        m_write("done status=" + std::to_string(status));
    }
    m_started.clear();  // ends every program started in the session
    m_lastWindow = Window();
    m_inSession = false;
    return worst;
}

}  // namespace windriver
