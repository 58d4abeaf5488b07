#pragma once
// The fake servicing tools: the copies the build makes, and their scenario. The console finds them in the
// test prefix's system folder, where tools/wineprefix.sh --fakes puts them.
#include <string>

class CFakeTools {
public:
    // Folder of the fake tools, beside the test program (bin\fakes).
    static std::wstring Folder();
    // Folder of the test program.
    static std::wstring ProgramFolder();
};

// A scenario file for the fakes, named in the prefix's registry while the object lives (tests that use one
// run one at a time in a prefix).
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
