/*
 * Turns a tool name into the script for one start of that tool. The scenario file is searched for
 * a section numbered for this start, then for the plain section; the built-in script serves when
 * neither is found or the file can't be read. The start number lives in a counter file beside the
 * scenario, so it carries over between processes.
 */
#include "tests/fakes/CFakeScenario.h"

#include <windows.h>

#include <string>

#include "libs/common/CUniqueHandle.h"
#include "tests/fakes/FakeBuiltins.h"
#include "tests/fakes/FakeScenarioSetting.h"

namespace {

std::string ReadWholeFile(const std::wstring& path, bool& ok) {
    ok = false;
    CUniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    if (!file) { return {}; }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    // A byte order mark would sit before the "[" of a first-line header, and Section would then
    // miss that header.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) { text.erase(0, 3); }
    ok = true;
    return text;
}

std::string Trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) { return {}; }
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

}  // namespace

std::string CFakeScenario::Section(const std::string& text, const std::string& name, bool& found) {
    found = false;
    std::string script;
    bool inside = false;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) { end = text.size(); }
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Any bracketed line ends the section before it. Sections of the same name are joined
            // in file order.
            inside = CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, line.c_str() + 1,
                                    static_cast<int>(line.size()) - 2, name.c_str(),
                                    static_cast<int>(name.size())) == CSTR_EQUAL;
            found = found || inside;
            continue;
        }
        if (inside) {
            script += line;
            script += '\n';
        }
    }
    return script;
}

int CFakeScenario::NextRunNumber(const std::wstring& scenarioPath, const std::string& tool) {
    std::wstring counterPath = scenarioPath + L"." + std::wstring(tool.begin(), tool.end()) + L".count";
    // Tools of one scenario may start at the same moment: the counter file is opened exclusively.
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Share mode 0 makes a second open fail until this handle closes, so two processes can't
        // both read the same number.
        CUniqueHandle file(CreateFileW(counterPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            Sleep(10);
            continue;
        }
        char buffer[32] = {};
        DWORD got = 0;
        ReadFile(file.Get(), buffer, sizeof buffer - 1, &got, nullptr);
        // A new file leaves the buffer all zeros, so atoi gives 0 and the first run is 1.
        int run = atoi(buffer) + 1;
        std::string text = std::to_string(run);
        // Reading moved the position past the old number; without going back, 9 would become 910
        // instead of 10.
        SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
        DWORD written = 0;
        WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        SetEndOfFile(file.Get());
        return run;
    }
    return 1;
}

std::string CFakeScenario::ScriptFor(const std::string& tool) {
    const std::wstring path = fakes::ScenarioPath();
    if (!path.empty()) {
        bool ok = false;
        std::string text = ReadWholeFile(path, ok);
        if (ok) {
            bool found = false;
            // "[tool.N]" plays on the tool's N-th start in this scenario, "[tool]" on every other one.
            if (text.find("[" + tool + ".") != std::string::npos) {
                // The counter moves only for a tool with a numbered section. With "[dism.2]" and
                // "[dism]", starts 1 and 3 play the plain section, start 2 the numbered one.
                std::string numbered =
                    Section(text, tool + "." + std::to_string(NextRunNumber(path, tool)), found);
                if (found) { return numbered; }
            }
            std::string plain = Section(text, tool, found);
            if (found) { return plain; }
        }
    }
    return fakes::BuiltinScenario(tool);
}
