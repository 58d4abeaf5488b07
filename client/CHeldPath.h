#pragma once
// CHeldPath: a file on a drive, reached component by component without following any link. A USB stick is
// written by whoever had it last: a junction or symbolic link on it may lead to another drive or to a network
// share (\\host\share), where merely opening a file would make Windows log on to that server with the user's
// credentials. Each folder of the path and the file itself are opened as themselves (a reparse point is
// opened, never followed, and refused) and held without delete sharing, so that nothing along the path can
// be renamed or replaced while the object lives; every final path must lie on the drive of the path.
#include <memory>
#include <string>
#include <vector>

#include "libs/common/CUniqueHandle.h"

class CHeldPath {
public:
    // `path` must be a drive path ("U:\QS\Quillstone\DeviceInfo.ini"); null when it is not, when anything on
    // it is missing, a reparse point or not what its place needs (a folder, then a plain file), or when a
    // final path lies elsewhere than on the drive.
    static std::unique_ptr<CHeldPath> Open(const std::wstring& path);

    // Whether `finalPath` (as GetFinalPathNameByHandleW gives it, with or without "\\?\") lies on the drive
    // whose root is `root` ("U:\"): never a network path, never another drive or volume.
    static bool IsOnDrive(const std::wstring& finalPath, const std::wstring& root);

    CHeldPath(const CHeldPath&) = delete;
    CHeldPath& operator=(const CHeldPath&) = delete;

private:
    CHeldPath() = default;
    std::vector<CUniqueHandle> m_handles;
};
