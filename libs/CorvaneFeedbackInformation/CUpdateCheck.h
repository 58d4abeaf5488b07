#pragma once
// Asks the update manifest whether a newer version of a tool exists. The manifest is a small INI: one section
// per tool id with the key Version, e.g. [10027] Version=1.6.23.0101.
#include <string>

class CFeedbackConfig;

class CUpdateCheck {
public:
    // True only when the manifest could be read in time and names a version numerically newer than `version`.
    static bool NewerExists(const CFeedbackConfig& config, const std::wstring& toolId,
                            const std::wstring& version);

    // Time allowed for fetching the manifest, so that a broken network never holds the tool up.
    static constexpr unsigned kDeadlineMs = 3000;

private:
    static bool Fetch(const std::wstring& location, std::string& bytes);
};
