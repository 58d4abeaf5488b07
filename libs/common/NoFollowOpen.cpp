#include "libs/common/NoFollowOpen.h"

#include <vector>

CUniqueHandle OpenNoFollow(const std::wstring& path, DWORD access, DWORD sharing) {
    return CUniqueHandle(::CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

DWORD HandleAttributes(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return tag.FileAttributes;
}

std::wstring HandleFinalPath(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) { return {}; }
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) { return L"\\\\" + path.substr(8); }
            if (path.rfind(L"\\\\?\\", 0) == 0) { return path.substr(4); }
            return path;
        }
        buffer.resize(length + 1);
    }
}
