#include "libs/CorvaneFeedbackInformation/CUpdateCheck.h"

#include <windows.h>
#include <shlwapi.h>

#include <memory>

#include "libs/CorvaneFeedbackInformation/CDetachedTask.h"
#include "libs/CorvaneFeedbackInformation/CDottedVersion.h"
#include "libs/CorvaneFeedbackInformation/CFeedbackConfig.h"
#include "libs/CorvaneFeedbackInformation/CHttpClient.h"
#include "libs/CorvaneFeedbackInformation/CIniText.h"
#include "libs/common/CUniqueHandle.h"
#include "libs/common/Trace.h"

namespace {

constexpr DWORD kMaxManifest = 64 * 1024;

// Owned jointly by Fetch and its task, so a task that outlives the deadline still writes into live
// memory. The lock guards ok and bytes, which are set together.
struct FileRead {
    SRWLOCK lock = SRWLOCK_INIT;
    bool ok = false;
    std::string bytes;
};

}  // namespace

bool CUpdateCheck::Fetch(const std::wstring& location, std::string& bytes) {
    if (CHttpClient::IsWebAddress(location)) {
        CHttpClient::Response response = CHttpClient::Request(L"GET", location, {}, kDeadlineMs);
        if (!response.Succeeded()) {
            trace::Write(L"feedback library: update manifest not fetched");
            return false;
        }
        bytes = response.body;
        return true;
    }
    std::wstring path = location;
    if (CFeedbackConfig::IsNetworkPath(path)) {
        trace::Write(L"feedback library: update manifest on a network path refused");
        return false;
    }
    if (PathIsRelativeW(path.c_str())) { path = CFeedbackConfig::LibraryFolder() + path; }
    // A file on an unreachable share can block for long: it is read on a thread of its own, under the
    // deadline.
    auto read = std::make_shared<FileRead>();
    bool ended = CDetachedTask::Run(
        [read, path] {
            CUniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) { return; }
            std::string text;
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
                text.append(buffer, got);
                if (text.size() > kMaxManifest) { return; }
            }
            AcquireSRWLockExclusive(&read->lock);
            read->ok = true;
            read->bytes = std::move(text);
            ReleaseSRWLockExclusive(&read->lock);
        },
        kDeadlineMs);
    if (!ended) {
        trace::Write(L"feedback library: update manifest not read in time");
        return false;
    }
    AcquireSRWLockExclusive(&read->lock);
    bool ok = read->ok;
    bytes = read->bytes;
    ReleaseSRWLockExclusive(&read->lock);
    return ok;
}

bool CUpdateCheck::NewerExists(const CFeedbackConfig& config, const std::wstring& toolId,
                               const std::wstring& version) {
    CDottedVersion current;
    if (config.updateManifest.empty() || toolId.empty() || !CDottedVersion::Parse(version, current)) {
        return false;
    }
    std::string bytes;
    if (!Fetch(config.updateManifest, bytes)) { return false; }
    bool found = false;
    std::wstring listed = CIniText(bytes).Value(toolId, L"Version", found);
    CDottedVersion available;
    return found && CDottedVersion::Parse(listed, available) && available.Compare(current) > 0;
}
