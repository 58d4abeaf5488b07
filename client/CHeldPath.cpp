#include "client/CHeldPath.h"

#include <windows.h>

#include "libs/common/NoFollowOpen.h"

namespace {

bool SameText(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsDriveRoot(const std::wstring& root) {
    return root.size() == 3 && root[1] == L':' && root[2] == L'\\' &&
           ((root[0] >= L'A' && root[0] <= L'Z') || (root[0] >= L'a' && root[0] <= L'z'));
}

}  // namespace

bool CHeldPath::IsOnDrive(const std::wstring& finalPath, const std::wstring& root) {
    if (!IsDriveRoot(root)) { return false; }
    std::wstring path = finalPath;
    if (path.rfind(L"\\\\?\\", 0) == 0) { path.erase(0, 4); }
    // "\\?\UNC\host\share" became "UNC\host\share": no drive letter, refused like "\\host\share".
    return path.size() >= 3 && SameText(path.substr(0, 3), root);
}

std::unique_ptr<CHeldPath> CHeldPath::Open(const std::wstring& path) {
    if (path.size() < 4 || !IsDriveRoot(path.substr(0, 3)) || path.find(L'/') != std::wstring::npos) {
        return nullptr;
    }
    const std::wstring root = path.substr(0, 3);
    std::unique_ptr<CHeldPath> held(new CHeldPath());
    size_t start = 3;
    for (;;) {
        const size_t end = path.find(L'\\', start);
        const bool last = end == std::wstring::npos;
        const std::wstring name = path.substr(start, last ? std::wstring::npos : end - start);
        if (name.empty() || name == L"." || name == L"..") { return nullptr; }
        const std::wstring prefix = path.substr(0, last ? path.size() : end);
        // Opened as itself: a junction or symbolic link is opened, not followed, so nothing behind it (least
        // of all a server) is ever reached. Folders stay shared for reading and writing, never for deletion.
        // Read access takes part in sharing (attribute access alone would not), so the held sharing binds.
        CUniqueHandle handle = OpenNoFollow(prefix, FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                            last ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (!handle) { return nullptr; }
        const DWORD attributes = HandleAttributes(handle.Get());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return nullptr;
        }
        if (((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == last) { return nullptr; }
        if (!IsOnDrive(HandleFinalPath(handle.Get()), root)) { return nullptr; }
        held->m_handles.push_back(std::move(handle));
        if (last) { return held; }
        start = end + 1;
    }
}
