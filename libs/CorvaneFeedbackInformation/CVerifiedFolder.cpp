#include "libs/CorvaneFeedbackInformation/CVerifiedFolder.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "libs/common/ChildEnvironment.h"
#include "libs/common/NoFollowOpen.h"
#include "libs/common/Trace.h"

namespace {

// Compares ordinally and without regard to case, independent of the user's locale. A failed
// comparison returns 0, which counts as different.
bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// The folder handle lets others read and write in it but never move or delete it while we hold it.
CUniqueHandle OpenFolder(const std::wstring& path) {
    return OpenNoFollow(
        path, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE);
}

bool CreateProtectedFolder(const std::wstring& path, bool& existed) {
    existed = false;
    // Full access for the system and administrators only, not inherited from the user's folder above.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
                                                              SDDL_REVISION_1, &descriptor, nullptr)) {
        trace::Write(L"feedback library: folder security not made, error ", ::GetLastError());
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const bool created = CreateDirectoryW(path.c_str(), &attributes) != FALSE;
    // The error is read before LocalFree can change it. A plain file of that name also counts as
    // existed here; IsPlainFolder turns it down later. An existing folder keeps its own security,
    // because the attributes apply only to a folder made by this call.
    existed = !created && GetLastError() == ERROR_ALREADY_EXISTS;
    LocalFree(descriptor);
    return created || existed;
}

std::vector<BYTE> CopyOfSid(PSID sid) {
    if (!sid || !IsValidSid(sid)) { return {}; }
    std::vector<BYTE> copy(GetLengthSid(sid));
    return CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid) ? copy : std::vector<BYTE>();
}

// Whoever owns the Windows folder itself (TrustedInstaller) is trusted with the system anyway.
std::vector<BYTE> WindowsFolderOwner() {
    const std::wstring windows = ReportedWindowsFolder();
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (windows.empty() ||
        GetNamedSecurityInfoW(windows.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return {};
    }
    std::vector<BYTE> copy = CopyOfSid(owner);
    LocalFree(descriptor);
    return copy;
}

// The owner this process gives what it creates.
std::vector<BYTE> ProcessOwner() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) { return {}; }
    CUniqueHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenOwner, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenOwner, buffer.data(), size, &size)) { return {}; }
    return CopyOfSid(reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner);
}

}  // namespace

bool CVerifiedFolder::IsPlainFile(HANDLE file, const std::wstring& expected) {
    const DWORD attributes = HandleAttributes(file);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        trace::Write(L"feedback library: file refused, a link or a folder");
        return false;
    }
    // A second name would make the file also some other file, wherever that name lies.
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information) || information.nNumberOfLinks != 1) {
        trace::Write(L"feedback library: file refused, a second name or unreadable");
        return false;
    }
    return SameText(HandleFinalPath(file), expected);
}

bool CVerifiedFolder::HasTrustedOwner(HANDLE object, SE_OBJECT_TYPE type) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, type, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    bool trusted = false;
    if (owner && IsValidSid(owner)) {
        trusted =
            IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
        // Neither owner changes while the process runs: each is asked once.
        static const std::vector<BYTE> windowsOwner = WindowsFolderOwner();
        static const std::vector<BYTE> processOwner = ProcessOwner();
        for (const std::vector<BYTE>* sid : {&windowsOwner, &processOwner}) {
            // A lookup that failed left an empty vector, which must not reach EqualSid and so
            // matches no owner. The comparison has to come before LocalFree, because owner points
            // into descriptor.
            trusted = trusted || (!sid->empty() && EqualSid(const_cast<BYTE*>(sid->data()), owner));
        }
    }
    LocalFree(descriptor);
    return trusted;
}

bool CVerifiedFolder::IsPlainFolder(HANDLE folder, const std::wstring& expected) {
    const DWORD attributes = HandleAttributes(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && SameText(HandleFinalPath(folder), expected);
}

CVerifiedFolder::CVerifiedFolder(const std::wstring& base, const std::wstring& relative) {
    if (base.empty() || relative.empty()) { return; }
    // The base is the user's own choice (their profile); from it downwards every step is ours and checked.
    CUniqueHandle current = OpenFolder(base);
    if (!current) { return; }
    std::wstring path = HandleFinalPath(current.Get());
    if (path.empty() || (HandleAttributes(current.Get()) & FILE_ATTRIBUTE_DIRECTORY) == 0) { return; }
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos) { end = relative.size(); }
        const std::wstring part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == L"." || part == L"..") { return; }
        const std::wstring next = path + L"\\" + part;
        // Created while the folder above is held: it cannot be swapped for a link in between.
        bool existed = false;
        if (!CreateProtectedFolder(next, existed)) { return; }
        CUniqueHandle child = OpenFolder(next);
        if (!child || !IsPlainFolder(child.Get(), next)) { return; }
        if (existed && !HasTrustedOwner(child.Get(), SE_FILE_OBJECT)) { return; }
        current = std::move(child);
        path = next;
    }
    m_folder = std::move(current);
    m_path = path;
}

CUniqueHandle CVerifiedFolder::Open(const std::wstring& name, DWORD access, DWORD share,
                                    DWORD disposition) const {
    if (!IsOpen() || name.find_first_of(L"\\/:") != std::wstring::npos ||
        (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS && disposition != CREATE_NEW)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    const std::wstring path = m_path + L"\\" + name;
    // The reparse point itself is opened, never what it points to; a folder does not open as a file.
    CUniqueHandle file(CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, share, nullptr,
                                   disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                   nullptr));
    if (!file) { return {}; }
    if (!IsPlainFile(file.Get(), path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    return file;
}

bool CVerifiedFolder::Delete(const std::wstring& name) const {
    CUniqueHandle file =
        Open(name, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (!file) { return GetLastError() == ERROR_FILE_NOT_FOUND; }
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
}

bool CVerifiedFolder::MoveOver(HANDLE file, const std::wstring& name) const {
    if (!IsOpen() || name.find_first_of(L"\\/:") != std::wstring::npos) { return false; }
    // The full target path: the folder is held, so the path leads into it. An existing entry of that name,
    // a link included, is replaced as an entry; what a link points to is never touched.
    const std::wstring target = m_path + L"\\" + name;
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    memcpy(rename->FileName, target.data(), target.size() * sizeof(wchar_t));
    return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
}
