// rzfake: stands in for sfc, dism, ping and timeout under Wine. Copied under each tool's name; the name picks
// the scenario it plays (see tests/fakes/README.md).
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "tests/fakes/CFakePlayer.h"
#include "tests/fakes/CFakeScenario.h"

namespace {

// Takes the name from the executable's own path, so a copy at C:\x\Ping.exe gives "ping".
// Characters outside ASCII become "_", which keeps one byte per character for the section lookup.
std::string OwnToolName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) { name.erase(0, slash + 1); }
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) { name.erase(dot); }
    std::string tool;
    for (wchar_t c : name) { tool += static_cast<char>(c < 128 ? towlower(c) : '_'); }
    return tool;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    // Argument 0 is the program itself and is skipped. The strings are copied, so the block can be
    // freed below.
    for (int i = 1; argv && i < count; ++i) { arguments.emplace_back(argv[i]); }
    LocalFree(argv);

    std::string tool = OwnToolName();
    std::string script = CFakeScenario::ScriptFor(tool);
    // A section that is present but has no lines after its header also ends up here, with exit
    // code 1.
    if (script.empty()) {
        const char usage[] =
            "rzfake: copy me as sfc.exe, dism.exe, ping.exe or timeout.exe, or name a scenario file with a "
            "section for this program's name in HKLM\\Software\\rezazazu test bench, value FakeScenario.\r\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), usage, sizeof usage - 1, &written, nullptr);
        return 1;
    }
    CFakePlayer player(std::move(arguments));
    // The script's unsigned exit code is handed on as it stands.
    ExitProcess(player.Play(script));
}
