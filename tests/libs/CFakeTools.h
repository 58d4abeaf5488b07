#pragma once
// Puts the fake servicing tools first on PATH for this process and its children, and gives them a scenario.
#include <string>

class CFakeTools {
public:
    // Folder of the fake tools, beside the test program (bin\fakes).
    static std::wstring Folder();
    // Prepends Folder() to PATH once.
    static void PutFirstOnPath();
    // Folder of the test program.
    static std::wstring ProgramFolder();
};

// A scenario file for the fakes, named in REZAZAZU_FAKE_SCENARIO while the object lives.
class CScenarioFile {
public:
    explicit CScenarioFile(const std::string& utf8Text);
    ~CScenarioFile();
    CScenarioFile(const CScenarioFile&) = delete;
    CScenarioFile& operator=(const CScenarioFile&) = delete;
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

// A fresh, empty temporary folder, removed with its files when the object goes.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::wstring& Path() const { return m_path; }
    void WriteFile(const std::wstring& name, const std::string& bytes) const;
    bool Exists(const std::wstring& name) const;

private:
    std::wstring m_path;
};
