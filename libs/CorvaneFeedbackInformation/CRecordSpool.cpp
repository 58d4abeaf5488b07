#include "libs/CorvaneFeedbackInformation/CRecordSpool.h"

#include <aclapi.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

#include <set>

#include "libs/CorvaneFeedbackInformation/CFeedbackRecord.h"
#include "libs/CorvaneFeedbackInformation/CVerifiedFolder.h"
#include "libs/common/SharingRetry.h"
#include "libs/common/Trace.h"

namespace {

constexpr DWORD kLockWaitMs = 30000;
constexpr wchar_t kFileName[] = L"records.jsonl";
constexpr wchar_t kNewFileName[] = L"records.jsonl.new";

std::wstring SpoolBase() {
#ifdef CORVANE_FEEDBACK_TEST_SETTINGS
    // Only a test build lets the environment place the spool (CORVANE_FEEDBACK_SPOOL_BASE): the tests keep
    // their spools apart.
    wchar_t named[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"CORVANE_FEEDBACK_SPOOL_BASE", named, MAX_PATH);
    if (length > 0 && length < MAX_PATH) { return named; }
#endif
    return CRecordSpool::TokenBase();
}

}  // namespace

std::wstring CRecordSpool::LockName(const wchar_t* kind, const std::wstring& folder) {
    unsigned long long hash = 1469598103934665603ull;
    for (wchar_t c : folder) { hash = (hash ^ static_cast<unsigned>(towupper(c))) * 1099511628211ull; }
    wchar_t name[96];
    swprintf(name, 96, L"Local\\CorvaneFeedback%ls-%016llx", kind, hash);
    return name;
}

namespace {

// The system and administrators only: no program of the user's (unelevated) may take or hold our locks. A
// lock of that name that someone else made first (anyone may create names in the session's namespace) is
// used only when its owner is one we trust; otherwise there is no lock, and the spool is left alone instead
// of being waited for.
HANDLE CreateProtectedMutex(const std::wstring& name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;SY)(A;;GA;;;BA)", SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        trace::Write(L"feedback library: spool lock's security not made, error ", ::GetLastError());
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    CUniqueHandle mutex(CreateMutexW(&attributes, FALSE, name.c_str()));
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    LocalFree(descriptor);
    if (mutex && existed && !CVerifiedFolder::HasTrustedOwner(mutex.Get(), SE_KERNEL_OBJECT)) {
        return nullptr;
    }
    return mutex.Release();
}

// Another program reading the spool at that moment (a virus scanner, a backup) is waited out rather than
// losing a record or sending one twice.
CUniqueHandle OpenSpoolFile(const CVerifiedFolder& folder, const wchar_t* name, DWORD access,
                            DWORD disposition) {
    CUniqueHandle file;
    RetryWhileShared([&] {
        file = folder.Open(name, access, FILE_SHARE_READ, disposition);
        return static_cast<bool>(file);
    });
    return file;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The newest records that fit the limits, in their order.
std::vector<std::string> Trimmed(std::vector<std::string> records) {
    size_t bytes = 0;
    size_t keep = 0;
    for (auto it = records.rbegin(); it != records.rend() && keep < CRecordSpool::kMaxRecords; ++it) {
        if (bytes + it->size() + 1 > CRecordSpool::kMaxBytes) { break; }
        bytes += it->size() + 1;
        ++keep;
    }
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(keep));
    return records;
}

}  // namespace

std::wstring CRecordSpool::TokenBase() {
    // The profile as the system keeps it for this process's user (a fixed known folder, from HKLM), never
    // %LOCALAPPDATA% nor the user's redirection of Local AppData in HKCU: both are the user's to set, and
    // the elevated library would write wherever they point.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_IMPERSONATE | TOKEN_DUPLICATE, &token)) {
        return {};
    }
    CUniqueHandle owned(token);
    PWSTR profile = nullptr;
    std::wstring base;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DONT_VERIFY, token, &profile)) && profile &&
        *profile) {
        base = std::wstring(profile) + L"\\AppData\\Local";
    }
    CoTaskMemFree(profile);
    if (base.empty()) { trace::Write(L"feedback library: the user's profile folder unknown, no spool"); }
    return base;
}

CRecordSpool::CRecordSpool() : CRecordSpool(SpoolBase(), L"Corvane\\Feedback") {}

CRecordSpool::CRecordSpool(std::wstring base, std::wstring relative)
    : m_base(std::move(base)), m_relative(std::move(relative)) {
    if (m_base.empty() || m_relative.empty()) { return; }
    const std::wstring folder = m_base + L"\\" + m_relative;
    m_file = folder + L"\\" + kFileName;
    m_fileLock.Reset(CreateProtectedMutex(LockName(L"Spool", folder)));
    m_senderLock.Reset(CreateProtectedMutex(LockName(L"Sender", folder)));
}

bool CRecordSpool::ReadLocked(const CVerifiedFolder& folder, std::vector<std::string>& records) {
    records.clear();
    CUniqueHandle file = OpenSpoolFile(folder, kFileName, GENERIC_READ, OPEN_EXISTING);
    if (!file) { return GetLastError() == ERROR_FILE_NOT_FOUND; }
    std::string text;
    char buffer[16 * 1024];
    DWORD got = 0;
    // Read no more than a spool can hold by its limits, with room for a line torn at the end.
    while (text.size() <= 2 * kMaxBytes && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) &&
           got > 0) {
        text.append(buffer, got);
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) { end = text.size(); }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!CFeedbackRecord::IdOf(line).empty()) { records.push_back(line); }
    }
    return true;
}

std::vector<std::string> CRecordSpool::Records() {
    if (m_file.empty()) { return {}; }
    CMutexGuard guard(m_fileLock.Get(), kLockWaitMs);
    std::vector<std::string> records;
    if (!guard.Held()) { return records; }
    CVerifiedFolder folder(m_base, m_relative);
    if (!ReadLocked(folder, records)) { records.clear(); }
    return records;
}

// Written beside the spool and moved over it in one step: a crash leaves the old or the new spool, never
// half.
bool CRecordSpool::RewriteLocked(const CVerifiedFolder& folder, const std::vector<std::string>& records) {
    if (records.empty()) {
        // The last record delivered: the spool goes, once a reader that holds it has let it go.
        if (RetryWhileShared([&] { return folder.Delete(kFileName); })) { return true; }
        trace::Write(L"feedback library: emptied spool not deleted, error ", ::GetLastError());
        return false;
    }
    std::string text;
    for (const auto& record : records) { text += record + "\n"; }
    const bool rewritten = RetryWhileShared([&] {
        // Whatever lies under the temporary name (left by a crash, or planted) goes first, as a name: a new
        // file is then created, never an existing one opened and cut short.
        if (!folder.Delete(kNewFileName)) { return false; }
        CUniqueHandle file = folder.Open(kNewFileName, GENERIC_WRITE | DELETE, 0, CREATE_NEW);
        if (!file) { return false; }
        if (WriteAll(file.Get(), text) && FlushFileBuffers(file.Get()) &&
            folder.MoveOver(file.Get(), kFileName)) {
            return true;
        }
        // The system refuses to replace a file that anyone has open, even a reader that shares its deletion
        // (a scanner, an indexer): that is waited out like any other reader, not taken for a lasting failure.
        DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED) { error = ERROR_SHARING_VIOLATION; }
        FILE_DISPOSITION_INFO disposition{TRUE};
        SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
        ::SetLastError(error);
        return false;
    });
    if (!rewritten) { trace::Write(L"feedback library: spool not rewritten, error ", ::GetLastError()); }
    return rewritten;
}

bool CRecordSpool::AppendLocked(const CVerifiedFolder& folder, const std::string& line) {
    CUniqueHandle file = OpenSpoolFile(folder, kFileName, FILE_APPEND_DATA, OPEN_ALWAYS);
    return file && WriteAll(file.Get(), line) && FlushFileBuffers(file.Get());
}

bool CRecordSpool::ChangeLocked(
    const std::function<bool(const CVerifiedFolder& folder, std::vector<std::string>& records)>& change) {
    if (m_file.empty()) { return false; }
    CMutexGuard guard(m_fileLock.Get(), kLockWaitMs);
    if (!guard.Held()) {
        trace::Write(L"feedback library: spool lock not taken in time");
        return false;
    }
    CVerifiedFolder folder(m_base, m_relative);
    std::vector<std::string> records;
    if (!folder.IsOpen() || !ReadLocked(folder, records)) {
        trace::Write(L"feedback library: spool folder not verified or spool not read");
        return false;
    }
    return change(folder, records);
}

bool CRecordSpool::Append(const std::string& record) {
    return ChangeLocked([&](const CVerifiedFolder& folder, std::vector<std::string>& records) {
        records.push_back(record);
        std::vector<std::string> kept = Trimmed(records);
        if (kept.size() == records.size()) { return AppendLocked(folder, record + "\n"); }
        // Over the limits: the spool cannot be sent for a while; the oldest records make room.
        return !kept.empty() && kept.back() == record && RewriteLocked(folder, kept);
    });
}

bool CRecordSpool::Remove(const std::string& recordId) {
    return ChangeLocked([&](const CVerifiedFolder& folder, std::vector<std::string>& records) {
        std::vector<std::string> kept;
        for (auto& record : records) {
            if (CFeedbackRecord::IdOf(record) != recordId) { kept.push_back(std::move(record)); }
        }
        return kept.size() == records.size() || RewriteLocked(folder, kept);
    });
}

void CRecordSpool::SendPending(
    const std::function<Outcome(const std::string& record, const std::string& recordId)>& send) {
    if (m_file.empty()) { return; }
    CMutexGuard sender(m_senderLock.Get(), 0);
    if (!sender.Held()) { return; }
    // The file lock is held only between sends: appends go on meanwhile. A record appended meanwhile is being
    // sent by whoever appended it; sending it here too would deliver it twice.
    std::set<std::string> present;
    for (const std::string& record : Records()) { present.insert(CFeedbackRecord::IdOf(record)); }
    for (;;) {
        const std::string* next = nullptr;
        std::vector<std::string> records = Records();
        for (const std::string& record : records) {
            if (present.count(CFeedbackRecord::IdOf(record))) {
                next = &record;
                break;
            }
        }
        if (next == nullptr) { return; }
        const std::string id = CFeedbackRecord::IdOf(*next);
        present.erase(id);
        const Outcome outcome = send(*next, id);
        if (outcome == Outcome::Failed || (outcome == Outcome::Delivered && !Remove(id))) { return; }
    }
}
