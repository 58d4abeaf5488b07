#pragma once
// A folder below a base folder, and the files in it, reached only through handles that are checked to be what
// their path says: no component is a reparse point (junction, symbolic link, mount point), the folder is held
// open so that it cannot be renamed, replaced or removed while it is in use, and every file is a plain file
// with one name whose final path lies in the folder. The program writes here with the administrator's rights
// into a folder of the user's: without these checks a link planted there would carry a write or a delete to
// any file of the system.
#include <windows.h>
#include <accctrl.h>

#include <string>

#include "libs/common/CUniqueHandle.h"

class CVerifiedFolder {
public:
    // `base` must exist; `relative` (one or more components, backslash-separated) is created below it as
    // needed, with a security descriptor that gives only the system and administrators access. A component
    // that already exists is used only when its owner is trusted (HasTrustedOwner): a folder a user's program
    // made first keeps the user's access, and the spool in it would be the user's to edit or hold.
    CVerifiedFolder(const std::wstring& base, const std::wstring& relative);
    CVerifiedFolder(const CVerifiedFolder&) = delete;
    CVerifiedFolder& operator=(const CVerifiedFolder&) = delete;

    // Whether the folder was reached and passed every check; nothing else works when it did not.
    bool IsOpen() const { return static_cast<bool>(m_folder); }

    // Opens `name` in the folder. `disposition`: OPEN_EXISTING, OPEN_ALWAYS or CREATE_NEW (never a
    // disposition that truncates: that would happen before the checks). Null when the file is missing (last
    // error ERROR_FILE_NOT_FOUND), cannot be opened, or fails a check (ERROR_ACCESS_DENIED).
    CUniqueHandle Open(const std::wstring& name, DWORD access, DWORD share, DWORD disposition) const;
    // Deletes `name` if it is a plain file of the folder; true also when there is none.
    bool Delete(const std::wstring& name) const;
    // Moves the open file `file` (opened with DELETE access) over `name`, replacing it.
    bool MoveOver(HANDLE file, const std::wstring& name) const;

    // The checks, for files and folders alike: the handle's final path equals `expected` (ignoring case), it
    // is no reparse point, and a file has exactly one name.
    static bool IsPlainFile(HANDLE file, const std::wstring& expected);
    static bool IsPlainFolder(HANDLE folder, const std::wstring& expected);
    // Whether the object's owner is the system, the administrators, the owner of the Windows folder, or the
    // owner this process gives what it creates (the administrators for an elevated process; the user, whose
    // rights it then has anyway, for one that is not). The handle needs READ_CONTROL.
    static bool HasTrustedOwner(HANDLE object, SE_OBJECT_TYPE type);

private:
    CUniqueHandle m_folder;
    std::wstring m_path;  // the folder's final path
};
