#pragma once
// The feedback library through the program's binding, with its settings in a temporary INI
// (CORVANE_FEEDBACK_INI), its spool in a temporary folder (CORVANE_FEEDBACK_SPOOL_BASE, like the settings
// file a test build's switch); shared by the feedback library's tests.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "feedback/CFeedbackLibrary.h"
#include "tests/libs/CFakeTools.h"
#include "tests/support/CLoopbackHttpServer.h"
#include "tests/support/HeldFile.h"

namespace feedback_test {

using Clock = std::chrono::steady_clock;
using test_support::CLoopbackHttpServer;

inline long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The library holds the spool for itself for a moment while it replaces or deletes it: such a file is read
// again, never taken for an empty one.
inline std::string ReadAll(const std::wstring& path) { return test_support::ReadFileWhenFree(path); }

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) { end = text.size(); }
        if (end > pos) { lines.push_back(text.substr(pos, end - pos)); }
        pos = end + 1;
    }
    return lines;
}

class FeedbackLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        SetEnvironmentVariableW(L"CORVANE_FEEDBACK_INI", Ini().c_str());
        // The user's local application data folder always exists; the spool's folders below it are the
        // library's to make.
        CreateDirectoryW((m_folder.Path() + L"\\appdata").c_str(), nullptr);
        SetEnvironmentVariableW(L"CORVANE_FEEDBACK_SPOOL_BASE", (m_folder.Path() + L"\\appdata").c_str());
        ASSERT_TRUE(m_library.Load());
    }
    void TearDown() override {
        m_library.Unload();
        SetEnvironmentVariableW(L"CORVANE_FEEDBACK_INI", nullptr);
    }
    std::wstring Ini() const { return m_folder.Path() + L"\\feedback.ini"; }
    void WriteIni(const std::string& text) { m_folder.WriteFile(L"feedback.ini", text); }
    std::wstring Spool() const { return m_folder.Path() + L"\\appdata\\Corvane\\Feedback\\records.jsonl"; }
    std::vector<std::string> Spooled() const { return Lines(ReadAll(Spool())); }

    int NewVersion() { return m_library.GetToolIsNewVersion(L"10027", L"1.6.22.1104"); }
    int Record(int answerKind, const wchar_t* device = L"1") {
        return m_library.CustomerFeedbackEx(L"10027", L"1.6.22.1104", answerKind, L"1700000000", device);
    }
    int Init() {
        FeedbackInfo info = {};
        return m_library.InitFreedbackDll(&info);
    }

    CTempFolder m_folder;
    CFeedbackLibrary m_library;
};

}  // namespace feedback_test
