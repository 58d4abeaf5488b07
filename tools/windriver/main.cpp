// windriver: drives the windows of a program under test from the command line (see README.md here).
#include <windows.h>

#include <string>
#include <vector>

#include "tools/windriver/CommandRunner.h"
#include "tools/windriver/DriverCommand.h"
#include "tools/windriver/SystemClock.h"

namespace {

// Adds a line end only where one is lacking, so text that already ends in one gets no blank line
// after it. The bytes go straight to the handle, without the C runtime's newline translation.
void WriteLine(const std::string& line) {
    std::string out = line;
    if (out.empty() || out.back() != '\n') { out += '\n'; }
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written,
                nullptr);
}

// Reads stdin line by line (LF or CRLF); false at the end of the input.
class StdinLines {
public:
    // Input is kept in m_buffer between calls, as one read may bring several lines or part of one.
    // From "a\r\nb" the calls give "a", then "b" at the end of the input, then false.
    bool Next(std::string& line) {
        for (;;) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') { line.pop_back(); }
                return true;
            }
            char chunk[4096];
            DWORD read = 0;
            if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof chunk, &read, nullptr) ||
                read == 0) {
                // A failed read counts as the end of the input, like a read of 0 bytes. A last
                // line without a line end is still handed out once.
                if (m_buffer.empty()) { return false; }
                line.swap(m_buffer);
                m_buffer.clear();
                return true;
            }
            m_buffer.append(chunk, read);
        }
    }

private:
    std::string m_buffer;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ::SetConsoleOutputCP(CP_UTF8);
    std::vector<std::wstring> args(argv + 1, argv + argc);
    windriver::SystemClock clock;
    windriver::CommandRunner runner(clock, WriteLine);
    // Both cases print the usage, but a call without arguments reports kUsage, while asking for
    // help is a success.
    if (args.empty() || args[0] == L"help" || args[0] == L"--help") {
        WriteLine(windriver::DriverCommand::Usage());
        return args.empty() ? windriver::kUsage : windriver::kOk;
    }
    const windriver::DriverCommand command = windriver::DriverCommand::Parse(args);
    if (command.IsValid() && command.verb == L"session") {
        StdinLines input;
        return runner.RunSession([&](std::string& line) { return input.Next(line); });
    }
    // A command that failed to parse is also passed on here, with its error text set.
    return runner.Run(command);
}
