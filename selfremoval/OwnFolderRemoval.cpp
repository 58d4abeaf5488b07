#include "selfremoval/OwnFolderRemoval.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "libs/common/CUnelevatedLauncher.h"
#include "libs/common/Trace.h"
#include "libs/common/CUniqueHandle.h"
#include "libs/common/ChildEnvironment.h"
#include "libs/common/ModulePath.h"
#include "libs/common/NoFollowOpen.h"

namespace OwnFolderRemoval {

namespace {

std::wstring WithoutTrailingBackslashes(std::wstring path) {
    while (!path.empty() && path.back() == L'\\') { path.pop_back(); }
    return path;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// `path` is `folder` itself or lies somewhere below it.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() < folder.size()) { return false; }
    if (!SameText(path.substr(0, folder.size()), folder)) { return false; }
    return path.size() == folder.size() || path[folder.size()] == L'\\';
}

std::vector<std::wstring> Split(const std::wstring& path) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(L'\\', start);
        parts.push_back(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) { return parts; }
        start = end + 1;
    }
}

bool IsDriveSpec(const std::wstring& part) {
    return part.size() == 2 && part[1] == L':' &&
           ((part[0] >= L'A' && part[0] <= L'Z') || (part[0] >= L'a' && part[0] <= L'z'));
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path) { result = path; }
    ::CoTaskMemFree(path);
    return WithoutTrailingBackslashes(result);
}

std::wstring LongPathOf(const std::wstring& path) {
    const DWORD needed = ::GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) { return path; }
    std::wstring result(needed, L'\0');
    const DWORD written = ::GetLongPathNameW(path.c_str(), result.data(), needed);
    if (written == 0 || written >= needed) { return path; }
    result.resize(written);
    return result;
}

// `folderPath` opened as itself, only when it is a plain folder (not a link to another one); empty otherwise.
CUniqueHandle OpenPlainFolder(const std::wstring& folderPath, DWORD access, DWORD sharing) {
    CUniqueHandle folder = OpenNoFollow(WithoutTrailingBackslashes(folderPath), access, sharing);
    if (!folder) { return folder; }
    const DWORD attributes = HandleAttributes(folder.Get());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return CUniqueHandle();
    }
    return folder;
}

// The folder the program was started from, held for the life of the process.
CUniqueHandle& HeldStartFolder() {
    static CUniqueHandle held;
    return held;
}

bool InUseError(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
}

}  // namespace

bool IsSafeToQuote(const std::wstring& path) {
    for (const wchar_t c : path) {
        if (c < 0x20 || c == L'%' || c == L'!' || c == L'^' || c == L'"') { return false; }
    }
    return true;
}

const std::vector<std::wstring>& CompanionFiles() {
    static const std::vector<std::wstring> files{
        L"CorvaneSfcRepair.dll", L"CorvaneFeedbackInformation.dll",
        L"rezazazu.ini",         L"CorvaneFeedbackInformation.ini",
        L"rezazazu.sample.ini",  L"CorvaneFeedbackInformation.sample.ini"};
    return files;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t last = path.rfind(L'\\');
    if (last == std::wstring::npos) { return {}; }
    return WithoutTrailingBackslashes(path.substr(0, last));
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t last = path.rfind(L'\\');
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

Decision Decide(const std::wstring& folderPath, const std::vector<ProtectedFolder>& protectedFolders,
                const std::wstring& profilesRoot) {
    if (!IsSafeToQuote(folderPath)) { return Decision::UnsafeCharacters; }
    const std::wstring folder = WithoutTrailingBackslashes(folderPath);
    if (folder.empty() || folder.find(L'/') != std::wstring::npos) { return Decision::NotAFolderPath; }

    // Drive paths "X:\a\b" and network paths "\\server\share\a"; device and long-path forms are not ours to
    // name.
    std::vector<std::wstring> parts;
    size_t rootParts = 0;
    if (folder.rfind(L"\\\\", 0) == 0) {
        parts = Split(folder.substr(2));
        rootParts = 2;
        if (parts[0] == L"?" || parts[0] == L".") { return Decision::NotAFolderPath; }
    } else {
        parts = Split(folder);
        rootParts = 1;
        if (!IsDriveSpec(parts[0])) { return Decision::NotAFolderPath; }
    }
    for (const std::wstring& part : parts) {
        if (part.empty() || part == L"." || part == L"..") { return Decision::NotAFolderPath; }
    }
    if (parts.size() < rootParts) { return Decision::NotAFolderPath; }
    if (parts.size() == rootParts) { return Decision::Root; }

    const std::wstring profiles = WithoutTrailingBackslashes(profilesRoot);
    if (!profiles.empty() && (IsAtOrBelow(profiles, folder) || SameText(FolderOf(folder), profiles))) {
        return Decision::ProtectedFolder;
    }
    for (const ProtectedFolder& entry : protectedFolders) {
        const std::wstring path = WithoutTrailingBackslashes(entry.path);
        if (path.empty()) { continue; }
        // The folder itself, any folder above it, and with withSubfolders any folder below it.
        if (IsAtOrBelow(path, folder)) { return Decision::ProtectedFolder; }
        if (entry.withSubfolders && IsAtOrBelow(folder, path)) { return Decision::ProtectedFolder; }
    }
    return Decision::Remove;
}

Decision DecideResolved(const std::wstring& folder, const std::wstring& resolved, const std::wstring& started,
                        const std::vector<ProtectedFolder>& protectedFolders,
                        const std::wstring& profilesRoot) {
    const Decision named = Decide(folder, protectedFolders, profilesRoot);
    if (named != Decision::Remove) { return named; }
    if (resolved.empty()) { return Decision::NotAFolderPath; }
    // A link re-pointed since the start (the folder itself cannot be moved: it is held without delete
    // sharing) would aim the deletion at another folder.
    if (started.empty() ||
        !SameText(WithoutTrailingBackslashes(resolved), WithoutTrailingBackslashes(started))) {
        return Decision::NotTheStartFolder;
    }
    return Decide(resolved, protectedFolders, profilesRoot);
}

std::wstring CommandParameters(const std::wstring& folderPath, const std::vector<std::wstring>& fileNames) {
    const std::wstring folder = WithoutTrailingBackslashes(folderPath);
    if (!IsSafeToQuote(folder)) { return {}; }
    for (const std::wstring& name : fileNames) {
        if (!IsSafeToQuote(name) || name.find(L'\\') != std::wstring::npos) { return {}; }
    }
    // timeout /nobreak: a key press cannot end the wait early; "&" runs each step whatever the previous gave.
    // "del" of a folder's name would delete the files inside it: a name with anything below it is skipped
    // (the program itself has refused such a name, a link or a folder, and left it).
    std::wstring line = L"timeout /t 3 /nobreak";
    for (const std::wstring& name : fileNames) {
        const std::wstring path = folder + L"\\" + name;
        line += L" & (if not exist " + Quoted(path + L"\\*") + L" del /f /q " + Quoted(path) + L")";
    }
    // rd without /s: a folder that still holds anything (the user's files) stays.
    line += L" & rd " + Quoted(folder);
    // /c with the whole line in one more pair of quotes: the interpreter strips exactly those.
    return L"/d /c \"" + line + L"\"";
}

std::vector<ProtectedFolder> KnownProtectedFolders() {
    struct Known {
        const KNOWNFOLDERID* id;
        bool withSubfolders;
    };
    static const Known known[] = {
        {&FOLDERID_Profile, false},       {&FOLDERID_Desktop, false},
        {&FOLDERID_Downloads, false},     {&FOLDERID_Documents, false},
        {&FOLDERID_Pictures, false},      {&FOLDERID_Music, false},
        {&FOLDERID_Videos, false},        {&FOLDERID_Public, false},
        {&FOLDERID_PublicDesktop, false}, {&FOLDERID_PublicDocuments, false},
        {&FOLDERID_ProgramFiles, false},  {&FOLDERID_ProgramFilesX86, false},
        {&FOLDERID_ProgramData, false},   {&FOLDERID_Windows, true},
    };
    std::vector<ProtectedFolder> folders;
    for (const Known& entry : known) {
        std::wstring path = KnownFolder(*entry.id);
        if (path.empty()) { continue; }
        folders.push_back({LongPathOf(path), entry.withSubfolders});
        // A known folder moved elsewhere by a link (Downloads on another drive) is protected where it lies.
        const std::wstring resolved = ResolvedFolder(path);
        if (!resolved.empty() && !SameText(resolved, folders.back().path)) {
            folders.push_back({resolved, entry.withSubfolders});
        }
    }
    return folders;
}

std::wstring ProfilesRoot() { return LongPathOf(KnownFolder(FOLDERID_UserProfiles)); }

std::vector<FileOutcome> DeleteOwnFiles(const std::wstring& folderPath,
                                        const std::vector<std::wstring>& names) {
    std::vector<FileOutcome> outcomes(names.size(), FileOutcome::Refused);
    // Held without delete sharing while the files go: the folder cannot be renamed, removed or replaced by a
    // link in the meantime. The folder itself must be a plain folder, not a link to another one.
    const CUniqueHandle folder =
        OpenPlainFolder(folderPath, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (!folder) { return outcomes; }
    const std::wstring finalFolder = HandleFinalPath(folder.Get());
    if (finalFolder.empty()) { return outcomes; }

    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring& name = names[i];
        if (name.empty() || name.find_first_of(L"\\/:") != std::wstring::npos || name == L"." ||
            name == L"..") {
            continue;
        }
        const std::wstring path = WithoutTrailingBackslashes(folderPath) + L"\\" + name;
        // The name itself is opened: a reparse point as such (never what it points to), a folder as a folder.
        const CUniqueHandle file = OpenNoFollow(path, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        if (!file) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
                outcomes[i] = FileOutcome::Deleted;
            } else if (InUseError(error)) {
                // What cannot even be opened is looked at once more by its attributes: only a plain file goes
                // to the helper.
                const DWORD attributes = ::GetFileAttributesW(path.c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES &&
                    !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
                    outcomes[i] = FileOutcome::InUse;
                }
            }
            continue;
        }
        const DWORD attributes = HandleAttributes(file.Get());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            continue;
        }
        if (!SameText(HandleFinalPath(file.Get()), finalFolder + L"\\" + name)) { continue; }
        FILE_DISPOSITION_INFO disposition{TRUE};
        if (::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition)) {
            outcomes[i] = FileOutcome::Deleted;
        } else {
            // The running program's image and the library it imports cannot be deleted while they are mapped.
            outcomes[i] = FileOutcome::InUse;
        }
    }
    return outcomes;
}

bool RemoveFiles(const std::wstring& folder, const std::vector<std::wstring>& fileNames,
                 const HelperStart& startHelper) {
    const std::wstring parameters = CommandParameters(folder, fileNames);
    if (parameters.empty() || !startHelper || !startHelper(parameters)) { return false; }
    // The helper waits 3 s before it deletes anything: what the program deletes now is gone by then, and
    // what is still in use (the program, the library it imports) is free once the process has ended.
    DeleteOwnFiles(folder, fileNames);
    return true;
}

bool HoldStartFolder(const std::wstring& folderPath) {
    CUniqueHandle& held = HeldStartFolder();
    held.Reset();
    CUniqueHandle folder =
        OpenPlainFolder(folderPath, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (!folder) { return false; }
    held = std::move(folder);
    return true;
}

std::wstring StartFolderPath() {
    const CUniqueHandle& held = HeldStartFolder();
    return held ? HandleFinalPath(held.Get()) : std::wstring();
}

std::wstring ResolvedFolder(const std::wstring& folderPath) {
    CUniqueHandle folder(::CreateFileW(WithoutTrailingBackslashes(folderPath).c_str(),
                                       FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) { return {}; }
    const DWORD attributes = HandleAttributes(folder.Get());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) { return {}; }
    return HandleFinalPath(folder.Get());
}

// The decision's name, for the trace.
static const wchar_t* DecisionName(Decision decision) {
    switch (decision) {
        case Decision::Remove:
            return L"remove";
        case Decision::NotAFolderPath:
            return L"not a folder path that can be named safely";
        case Decision::Root:
            return L"a drive or share root";
        case Decision::ProtectedFolder:
            return L"a protected folder";
        case Decision::UnsafeCharacters:
            return L"characters the interpreter would expand";
        case Decision::NotTheStartFolder:
            return L"not the folder the program was started from";
    }
    return L"unknown";
}

bool HoldProgramFolder() {
    const std::wstring folder = FolderOf(LongPathOf(ModulePath(nullptr)));
    return !folder.empty() && HoldStartFolder(folder);
}

bool Start() {
    const std::wstring program = LongPathOf(ModulePath(nullptr));
    const std::wstring folder = FolderOf(program);
    if (program.empty() || folder.empty()) { return false; }
    // Resolved once: from here on only the final path is used, by the program and by the helper.
    const std::wstring resolved = ResolvedFolder(folder);
    const Decision decision =
        DecideResolved(folder, resolved, StartFolderPath(), KnownProtectedFolders(), ProfilesRoot());
    if (decision != Decision::Remove) {
        trace::Write(L"folder removal refused: ", DecisionName(decision));
        return false;
    }

    std::vector<std::wstring> files{FileNameOf(program)};
    for (const std::wstring& name : CompanionFiles()) {
        if (!SameText(name, files.front())) { files.push_back(name); }
    }
    const std::wstring system = ReportedSystemFolder();
    if (system.empty()) { return false; }
    // The helper deletes what is still in use once the program has ended, then the folder if it is empty. It
    // runs with the desktop shell's token: a link planted in the folder can lead it no further than the user
    // could go anyway. In a folder only administrators may change it fails, and the folder stays. It works in
    // the Windows folder: a process whose current folder is ours would keep it in use.
    const bool started = RemoveFiles(resolved, files, [&](const std::wstring& parameters) {
        return CUnelevatedLauncher::StartHidden(system + L"\\cmd.exe", parameters, WindowsFolder());
    });
    trace::Write(started ? L"folder removal: helper started, own files deleted"
                         : L"folder removal: helper did not start, nothing deleted");
    return started;
}

}  // namespace OwnFolderRemoval
