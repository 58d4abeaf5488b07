#pragma once
// The command line the console hands to the command interpreter. The servicing and network tools it is
// asked for by their bare names (sfc, DISM, ping) are named by their full paths in the system folder, so
// that no search, in any folder or with any extension, decides which program runs with the tool's rights.
#include <string>

class CToolCommand {
public:
    // `command` with a leading bare tool name (sfc, dism or ping, in any case, with or without ".exe")
    // replaced by that tool's full path in `systemFolder`, quoted when the path needs it. Any other command
    // is returned unchanged.
    static std::wstring Qualify(const std::wstring& command, const std::wstring& systemFolder);

    // The parameters of the command interpreter for `command`: no AutoRun (/D), and the whole command in one
    // pair of quotes that the interpreter strips (/S), so that quotes inside it stay as they are.
    static std::wstring InterpreterParameters(const std::wstring& command);
};
