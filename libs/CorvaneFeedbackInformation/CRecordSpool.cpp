#include "libs/CorvaneFeedbackInformation/CRecordSpool.h"

#include <shlobj.h>

#include "libs/CorvaneFeedbackInformation/CFeedbackRecord.h"

namespace {

constexpr DWORD kLockWaitMs = 30000;

std::wstring LocalAppData() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        return path;
    }
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path))) {
        return path;
    }
    return {};
}

// One mutex name per spool folder: spools of different users or folders do not wait for each other.
std::wstring LockName(const wchar_t* kind, const std::wstring& folder) {
    unsigned long long hash = 1469598103934665603ull;
    for (wchar_t c : folder) {
        hash = (hash ^ static_cast<unsigned>(towupper(c))) * 1099511628211ull;
    }
    wchar_t name[96];
    swprintf(name, 96, L"Local\\CorvaneFeedback%ls-%016llx", kind, hash);
    return name;
}

// Holds a mutex for a scope; an abandoned mutex (its owner died) is ours all the same.
class CMutexGuard {
public:
    CMutexGuard(HANDLE mutex, DWORD waitMs) : m_mutex(mutex) {
        DWORD result = mutex ? WaitForSingleObject(mutex, waitMs) : WAIT_FAILED;
        m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    ~CMutexGuard() {
        if (m_held) {
            ReleaseMutex(m_mutex);
        }
    }
    CMutexGuard(const CMutexGuard&) = delete;
    CMutexGuard& operator=(const CMutexGuard&) = delete;
    bool Held() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};

bool Transient(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// Another program reading the spool at that moment (a virus scanner, a backup) may hold it for a while; that
// is waited out rather than losing a record or sending one twice.
constexpr int kRetries = 100;
constexpr DWORD kRetryPauseMs = 20;

HANDLE OpenSpoolFile(const std::wstring& path, DWORD access, DWORD disposition) {
    for (int attempt = 0;; ++attempt) {
        HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || attempt >= kRetries || !Transient(GetLastError())) {
            return file;
        }
        Sleep(kRetryPauseMs);
    }
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace

CRecordSpool::CRecordSpool()
    : CRecordSpool(LocalAppData().empty() ? std::wstring() : LocalAppData() + L"\\Corvane\\Feedback") {}

CRecordSpool::CRecordSpool(std::wstring folder) : m_folder(std::move(folder)) {
    if (m_folder.empty()) {
        return;
    }
    m_file = m_folder + L"\\records.jsonl";
    m_fileLock.Reset(CreateMutexW(nullptr, FALSE, LockName(L"Spool", m_folder).c_str()));
    m_senderLock.Reset(CreateMutexW(nullptr, FALSE, LockName(L"Sender", m_folder).c_str()));
}

bool CRecordSpool::Append(const std::string& record) {
    if (m_file.empty()) {
        return false;
    }
    CMutexGuard guard(m_fileLock.Get(), kLockWaitMs);
    if (!guard.Held()) {
        return false;
    }
    SHCreateDirectoryExW(nullptr, m_folder.c_str(), nullptr);
    CUniqueHandle file(OpenSpoolFile(m_file, FILE_APPEND_DATA, OPEN_ALWAYS));
    return file && WriteAll(file.Get(), record + "\n") && FlushFileBuffers(file.Get());
}

bool CRecordSpool::ReadLocked(std::vector<std::string>& records) {
    records.clear();
    CUniqueHandle file(OpenSpoolFile(m_file, GENERIC_READ, OPEN_EXISTING));
    if (!file) {
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    }
    std::string text;
    char buffer[16 * 1024];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!CFeedbackRecord::IdOf(line).empty()) {
            records.push_back(line);
        }
    }
    return true;
}

std::vector<std::string> CRecordSpool::Records() {
    if (m_file.empty()) {
        return {};
    }
    CMutexGuard guard(m_fileLock.Get(), kLockWaitMs);
    std::vector<std::string> records;
    if (!guard.Held() || !ReadLocked(records)) {
        records.clear();
    }
    return records;
}

// Written beside the spool and moved over it in one step: a crash leaves the old or the new spool, never
// half.
bool CRecordSpool::Rewrite(const std::vector<std::string>& records) {
    for (int attempt = 0;; ++attempt) {
        if (TryRewrite(records)) {
            return true;
        }
        if (attempt >= kRetries || !Transient(GetLastError())) {
            return false;
        }
        Sleep(kRetryPauseMs);
    }
}

bool CRecordSpool::TryRewrite(const std::vector<std::string>& records) {
    if (records.empty()) {
        return DeleteFileW(m_file.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    std::wstring temporary = m_file + L".new";
    {
        CUniqueHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            return false;
        }
        std::string text;
        for (const auto& record : records) {
            text += record + "\n";
        }
        if (!WriteAll(file.Get(), text) || !FlushFileBuffers(file.Get())) {
            return false;
        }
    }
    return MoveFileExW(temporary.c_str(), m_file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool CRecordSpool::Remove(const std::string& recordId) {
    if (m_file.empty()) {
        return false;
    }
    CMutexGuard guard(m_fileLock.Get(), kLockWaitMs);
    if (!guard.Held()) {
        return false;
    }
    std::vector<std::string> records;
    if (!ReadLocked(records)) {
        return false;
    }
    std::vector<std::string> kept;
    for (auto& record : records) {
        if (CFeedbackRecord::IdOf(record) != recordId) {
            kept.push_back(std::move(record));
        }
    }
    return kept.size() == records.size() || Rewrite(kept);
}

void CRecordSpool::SendPending(
    const std::function<bool(const std::string& record, const std::string& recordId)>& send) {
    if (m_file.empty()) {
        return;
    }
    CMutexGuard sender(m_senderLock.Get(), 0);
    if (!sender.Held()) {
        return;
    }
    // The file lock is held only between sends: appends go on meanwhile.
    for (;;) {
        std::vector<std::string> records = Records();
        if (records.empty()) {
            return;
        }
        const std::string& oldest = records.front();
        std::string id = CFeedbackRecord::IdOf(oldest);
        if (!send(oldest, id) || !Remove(id)) {
            return;
        }
    }
}
