/*
 * Turns a list of words into a DriverCommand and checks it. Parse takes the verb, walks the
 * options, then tests whether the verb has what it needs; the first problem goes into `error` and
 * ends the work, so a caller must look at that before it uses the other fields. CommandRunner
 * counts on these checks, for example when it reads the item of wait-window untested. With
 * inSession set, some targets may be left out, because the session can supply them.
 */
#include "tools/windriver/DriverCommand.h"

#include <map>
#include <set>

#include "tools/windriver/OutputLine.h"
#include "tools/windriver/Window.h"

namespace windriver {

namespace {
const std::set<std::wstring> kVerbs = {L"list",      L"wait-window", L"find",       L"info",    L"items",
                                       L"text",      L"click",       L"close",      L"key",     L"wait",
                                       L"wait-exit", L"start",       L"screenshot", L"session", L"help"};
// The options that take no value.
const std::map<std::wstring, bool DriverCommand::*> kFlags = {
    {L"--all", &DriverCommand::all},
    {L"--notify", &DriverCommand::notify},
    {L"--here", &DriverCommand::here},
    {L"--client", &DriverCommand::client},
    {L"--inherit-output", &DriverCommand::inheritOutput},
};
// HasState in CommandRunner.cpp answers to these names and treats one it does not know as
// `exists`, so a new state needs a test there too.
const std::set<std::wstring> kStates = {L"visible", L"hidden", L"enabled", L"disabled", L"exists", L"gone"};

std::optional<uint64_t> Number(const std::wstring& text) {
    return OutputLine::ParseNumber(OutputLine::ToUtf8(text));
}
}  // namespace

DriverCommand DriverCommand::Parse(const std::vector<std::wstring>& args, bool inSession) {
    DriverCommand c;
    if (args.empty()) {
        c.error = "no command";
        return c;
    }
    // The alias is replaced here, so the checks below and CommandRunner deal with wait-window
    // only.
    c.verb = args[0] == L"find" ? L"wait-window" : args[0];
    if (!kVerbs.count(c.verb)) {
        c.error = "unknown command " + OutputLine::ToUtf8(args[0]);
        return c;
    }
    for (size_t i = 1; i < args.size(); ++i) {
        const std::wstring& option = args[i];
        const std::string name = OutputLine::ToUtf8(option);
        // Everything after `--` is the program and its arguments, taken as it stands even when it
        // looks like an option.
        if (option == L"--") {
            c.program.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (auto flag = kFlags.find(option); flag != kFlags.end()) {
            c.*(flag->second) = true;
            continue;
        }
        if (option.rfind(L"--", 0) != 0) {
            // `start prog.exe args...` without `--`.
            if (c.verb == L"start") {
                // Starts at i itself, as this word is the program. In `start --cwd D app.exe
                // --all`, --cwd is ours, while --all goes to app.exe.
                c.program.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
                break;
            }
            c.error = "unexpected argument " + name;
            return c;
        }
        if (i + 1 >= args.size()) {
            c.error = name + " needs a value";
            return c;
        }
        // The next word is the value whatever it looks like: `--text --all` asks for the text
        // "--all" and does not set the flag.
        const std::wstring& value = args[++i];
        // Sets `error` and gives nullopt when the text is no number or exceeds `max`, so the casts
        // below cannot cut off bits: --item 65535 is accepted, 65536 is refused.
        auto number = [&](uint64_t max) -> std::optional<uint64_t> {
            auto n = Number(value);
            if (!n || *n > max) { c.error = name + " needs a number, got " + OutputLine::ToUtf8(value); }
            return n && *n <= max ? n : std::nullopt;
        };
        if (option == L"--pid") {
            if (auto n = number(0xFFFFFFFFu)) { c.pid = static_cast<DWORD>(*n); }
        } else if (option == L"--exe") {
            c.exe = value;
        } else if (option == L"--hwnd") {
            c.hwnd = number(UINT64_MAX);
        } else if (option == L"--relative-to") {
            c.relativeTo = number(UINT64_MAX);
        } else if (option == L"--item") {
            if (auto n = number(0xFFFF)) { c.item = static_cast<int>(*n); }
        } else if (option == L"--timeout") {
            // The limit lies below INFINITE (0xFFFFFFFF), so a --timeout cannot ask for an endless
            // wait.
            if (auto n = number(0x7FFFFFFF)) { c.timeoutMs = static_cast<uint32_t>(*n); }
        } else if (option == L"--state") {
            if (!kStates.count(value)) { c.error = "unknown state " + OutputLine::ToUtf8(value); }
            c.state = value;
        } else if (option == L"--key") {
            if (!Window::KeyCode(value)) { c.error = "unknown key " + OutputLine::ToUtf8(value); }
            c.key = value;
        } else if (option == L"--text") {
            c.text = value;
        } else if (option == L"--out") {
            c.out = value;
        } else if (option == L"--cwd") {
            c.workDir = value;
        } else if (option == L"--rect") {
            c.rect = OutputLine::ParseRect(OutputLine::ToUtf8(value));
            if (!c.rect) { c.error = "--rect needs left,top,right,bottom"; }
        } else {
            c.error = "unknown option " + name;
        }
        // One test for all options with a value: whichever branch set the error, parsing stops
        // before a later option can replace it.
        if (!c.error.empty()) { return c; }
    }

    // The chain reports one problem, the first that fits. A list or wait-exit without --pid or
    // --exe passes here: only ResolveProcesses knows whether the session has started a program to
    // fall back on.
    const bool hasProcess = c.pid || !c.exe.empty();
    if (c.pid && !c.exe.empty()) {
        c.error = "give --pid or --exe, not both";
    } else if (c.verb == L"wait-window" && !c.item) {
        c.error = "wait-window needs --item";
    } else if ((c.verb == L"info" || c.verb == L"items" || c.verb == L"text" || c.verb == L"click" ||
                c.verb == L"close" || c.verb == L"key" || c.verb == L"wait") &&
               !c.hwnd && !inSession) {
        // In a session the window last found by wait-window stands in for --hwnd.
        c.error = OutputLine::ToUtf8(c.verb) + " needs --hwnd";
    } else if (c.verb == L"key" && c.key.empty()) {
        c.error = "key needs --key";
    } else if (c.verb == L"wait" && c.state.empty() && !c.text) {
        c.error = "wait needs --state or --text";
    } else if (c.verb == L"screenshot" && (c.out.empty() || (!c.hwnd && !c.rect && !inSession))) {
        c.error = "screenshot needs --out and --hwnd or --rect";
    } else if (c.verb == L"start" && c.program.empty()) {
        c.error = "start needs a program";
    } else if (c.verb != L"start" && !c.program.empty()) {
        c.error = "only start takes a program";
    } else if ((c.verb == L"session" || c.verb == L"help") && (hasProcess || c.hwnd)) {
        c.error = OutputLine::ToUtf8(c.verb) + " takes no target";
    } else if (c.verb == L"session" && inSession) {
        c.error = "a session cannot be nested";
    }
    return c;
}

// CommandRunner::Run writes this as one string, line breaks included. The session defaults it
// describes are those of ResolveProcesses and ResolveWindow, so a change there needs one here.
const char* DriverCommand::Usage() {
    return "usage: windriver <command> [options]\n"
           "  list        (--pid N | --exe NAME) [--all]         top-level windows, one line each\n"
           "  wait-window (--pid N | --exe NAME) --item ID [--all] [--timeout MS]\n"
           "                                                     the dialog that has item ID (alias: find)\n"
           "  info        --hwnd H [--item ID] [--relative-to H2]\n"
           "  items       --hwnd H                               its child windows, one line each\n"
           "  text        --hwnd H [--item ID]\n"
           "  click       --hwnd H [--item ID] [--notify]        refused when disabled or hidden\n"
           "  close       --hwnd H                               posts WM_CLOSE\n"
           "  key         --hwnd H [--item ID] --key K [--here]  a key press (enter escape tab space) at "
           "the\n"
           "              focus window of H's thread, or with --here at H itself\n"
           "  wait        --hwnd H [--item ID] (--state S | --text T) [--timeout MS]\n"
           "              S: visible hidden enabled disabled exists gone\n"
           "  wait-exit   (--pid N | --exe NAME) [--timeout MS]  exit=CODE\n"
           "  screenshot  --out FILE.png (--hwnd H [--item ID] [--client] | --rect l,t,r,b)\n"
           "  start       [--cwd DIR] [--inherit-output] [--] PROGRAM [ARGS...]   (session only)\n"
           "  session     commands from stdin, one per line, each answered with `done status=N`;\n"
           "              --pid/--exe and --hwnd may be left out there: the last program started and the\n"
           "              last window found by wait-window are meant; programs started in it end with it\n"
           "exit status: 0 ok, 1 not found or timed out, 2 usage, 3 refused, 4 failed\n";
}

}  // namespace windriver
