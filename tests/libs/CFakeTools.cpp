#include "tests/libs/CFakeTools.h"

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <string>
#include <vector>

#include "libs/common/CUniqueHandle.h"
#include "tests/fakes/FakeScenarioSetting.h"

namespace {

std::wstring UniqueTempPath(const wchar_t* prefix) {
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH] = {};
    // Process id, counter and tick count together keep names apart between parallel test programs
    // and between calls within one.
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter) + L"-" + std::to_wstring(GetTickCount64());
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    CUniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) { ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr); }
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") { continue; }
            std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::wstring CFakeTools::ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Cuts at the last backslash: C:\bin\tests.exe gives C:\bin, with no trailing separator.
    return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring CFakeTools::Folder() { return ProgramFolder() + L"\\fakes"; }

CScenarioFile::CScenarioFile(const std::string& utf8Text) : m_path(UniqueTempPath(L"rzscenario-") + L".txt") {
    WriteBytes(m_path, utf8Text);
    // The file is complete before its path is made known.
    fakes::SetScenarioPath(m_path);
}

CScenarioFile::~CScenarioFile() {
    fakes::SetScenarioPath(L"");
    DeleteFileW(m_path.c_str());
    // Removes the files named after the scenario, such as <path>.sfc.count; deleting one that does
    // not exist merely fails.
    for (const wchar_t* tool : {L"sfc", L"dism", L"ping", L"timeout"}) {
        DeleteFileW((m_path + L"." + tool + L".count").c_str());
    }
}

CTempFolder::CTempFolder() : m_path(UniqueTempPath(L"rztest-")) { CreateDirectoryW(m_path.c_str(), nullptr); }

CTempFolder::~CTempFolder() { RemoveTree(m_path); }

void CTempFolder::WriteFile(const std::wstring& name, const std::string& bytes) const {
    WriteBytes(m_path + L"\\" + name, bytes);
}

bool CTempFolder::Exists(const std::wstring& name) const {
    // True for a subfolder as well as for a file.
    return GetFileAttributesW((m_path + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}
