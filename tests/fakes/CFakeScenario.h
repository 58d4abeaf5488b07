#pragma once
// Picks the script a fake tool plays: a section of the scenario file the test bench names in the prefix's
// registry (FakeScenarioSetting.h), else the tool's built-in scenario.
#include <string>

class CFakeScenario {
public:
    // tool: the program's own name in lower case without ".exe" ("ping", "dism", "sfc", "timeout").
    static std::string ScriptFor(const std::string& tool);

    // The section "[name]" of a scenario text; found is false when there is no such section.
    static std::string Section(const std::string& text, const std::string& name, bool& found);

private:
    static int NextRunNumber(const std::wstring& scenarioPath, const std::string& tool);
};
