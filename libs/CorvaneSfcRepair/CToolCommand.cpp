#include "libs/CorvaneSfcRepair/CToolCommand.h"

#include <windows.h>

namespace {

struct Tool {
    const wchar_t* name;  // as the command names it
    const wchar_t* file;  // the file in the system folder, spelt as Windows ships it
};

constexpr Tool kTools[] = {
    {L"sfc", L"sfc.exe"},
    {L"dism", L"Dism.exe"},
    {L"ping", L"PING.EXE"},
};

// The ordinal comparison ignores the user's locale, so Turkish casing rules cannot make "PING"
// differ from "ping".
bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring CToolCommand::Qualify(const std::wstring& command, const std::wstring& systemFolder) {
    if (systemFolder.empty()) { return command; }
    const size_t end = command.find_first_of(L" \t");
    const std::wstring first = command.substr(0, end);
    for (const Tool& tool : kTools) {
        if (!SameNoCase(first, tool.name) && !SameNoCase(first, std::wstring(tool.name) + L".exe")) {
            continue;
        }
        std::wstring path = systemFolder + L"\\" + tool.file;
        if (path.find_first_of(L" \t&|<>^()%!,;=\"") != std::wstring::npos) { path = L"\"" + path + L"\""; }
        return end == std::wstring::npos ? path : path + command.substr(end);
    }
    return command;
}

std::wstring CToolCommand::InterpreterParameters(const std::wstring& command) {
    return L"/D /S /C \"" + command + L"\"";
}
