#pragma once
// CommandRunner: carries out driver commands against the running programs and reports in output lines.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/windriver/ChildProcess.h"
#include "tools/windriver/Clock.h"
#include "tools/windriver/DriverCommand.h"
#include "tools/windriver/OutputLine.h"
#include "tools/windriver/Window.h"

namespace windriver {

class CommandRunner {
public:
    using LineWriter = std::function<void(const std::string&)>;

    CommandRunner(IClock& clock, LineWriter writeLine) : m_clock(clock), m_write(std::move(writeLine)) {}

    // Runs one command and returns its DriverStatus.
    int Run(const DriverCommand& command);
    // Runs one command per line until the input ends or a line says `quit`; each command's output ends
    // with `done status=N`. Programs started in the session end with it. Returns the first failing status,
    // else kOk.
    int RunSession(const std::function<bool(std::string&)>& readLine);

    // The line that describes a window; `rel` relative to `origin`'s client area, when one is given,
    // else (for child windows) to their top-level window's client area.
    static OutputLine Describe(const Window& window, const Window& origin = Window());

private:
    int Fail(int status, const std::string& kind, const std::string& message,
             const Window& window = Window());
    bool ResolveProcesses(const DriverCommand& command, std::vector<DWORD>& pids);
    bool ResolveWindow(const DriverCommand& command, Window& window);

    int List(const DriverCommand& command);
    int WaitWindow(const DriverCommand& command);
    int Info(const DriverCommand& command);
    int Items(const DriverCommand& command);
    int Click(const DriverCommand& command);
    int Close(const DriverCommand& command);
    int Key(const DriverCommand& command);
    int Wait(const DriverCommand& command);
    int WaitExit(const DriverCommand& command);
    int TakeScreenshot(const DriverCommand& command);
    int Start(const DriverCommand& command);

    IClock& m_clock;
    LineWriter m_write;
    bool m_inSession = false;
    std::vector<std::unique_ptr<ChildProcess>> m_started;
    Window m_lastWindow;  // found by the last wait-window of a session
};

}  // namespace windriver
