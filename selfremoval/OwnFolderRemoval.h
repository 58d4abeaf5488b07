#pragma once
// OwnFolderRemoval: removes the program's own files, and its folder when nothing else is left in it, after
// the program has ended. The decisions are plain functions; Start() applies them to this process. The folder
// is the one the program was started from, held open since then and resolved once (its final path, after
// links); the removal works only on that resolved path. It first starts a hidden command interpreter that
// outlives the process and runs with the user's own rights, not the administrator's, with every file to
// delete; only once that helper runs does the program delete what it can itself, through handles that never
// follow a link. The helper then deletes what was still in use (the program and the library it imports).
// When the helper cannot start, nothing is deleted: the tool stays whole and can be run again.
#include <functional>
#include <string>
#include <vector>

namespace OwnFolderRemoval {

// Why a folder is or is not removed.
enum class Decision {
    Remove,           // the program's own files are deleted, then the folder if it is empty
    NotAFolderPath,   // not an absolute drive or network path we can name safely
    Root,             // a drive root or the root of a network share
    ProtectedFolder,  // a user profile, a known user folder, Windows or Program Files (or a folder above one)
    UnsafeCharacters,   // the command interpreter would expand something in the path: never pasted into it
    NotTheStartFolder,  // the path now leads to another folder than the one the program was started from
};

// A folder that must never be removed. `withSubfolders`: folders below it are protected too (Windows).
struct ProtectedFolder {
    std::wstring path;
    bool withSubfolders;
};

// The files a release folder holds beside the program itself, and the settings files made from its samples,
// which the removal deletes with it.
const std::vector<std::wstring>& CompanionFiles();

// What became of one of the program's files when the program deleted it itself.
enum class FileOutcome {
    Deleted,  // gone (or was not there)
    InUse,    // still in use (the running program, a library it holds): left for the helper
    Refused,  // a link (reparse point), a folder, or a name that leads out of the folder: left alone
};

// Deletes `names` in `folder` through handles opened on the names themselves (a reparse point is opened, not
// followed), while the folder is held open so that it cannot be swapped for a link meanwhile. Each file must
// be a plain file whose final path lies in the folder. Returns one outcome per name, in order.
std::vector<FileOutcome> DeleteOwnFiles(const std::wstring& folder, const std::vector<std::wstring>& names);

// The part of a path before its last backslash (without a trailing one); empty when there is none.
std::wstring FolderOf(const std::wstring& path);
// The part of a path after its last backslash.
std::wstring FileNameOf(const std::wstring& path);

// Whether a path can be pasted into the command interpreter's line inside quotes: nothing in it that the
// interpreter expands or that ends the quotes (% ! ^ " and control characters).
bool IsSafeToQuote(const std::wstring& path);

// Decides for the program's folder. `profilesRoot` is the folder that holds the users' profiles: each of its
// direct subfolders is a profile. Comparisons ignore case and trailing backslashes.
Decision Decide(const std::wstring& folder, const std::vector<ProtectedFolder>& protectedFolders,
                const std::wstring& profilesRoot);

// Decides for the program's folder as its path names it (`folder`), as that path resolves now (`resolved`,
// its final path; empty when it cannot be opened) and as the folder held since the start resolves (`started`;
// empty when none is held). Both the path and the resolved path must pass Decide(); the resolved path must be
// the started one.
Decision DecideResolved(const std::wstring& folder, const std::wstring& resolved, const std::wstring& started,
                        const std::vector<ProtectedFolder>& protectedFolders,
                        const std::wstring& profilesRoot);

// The parameters of cmd.exe: a 3-second wait that no key cuts short, then, whatever its outcome, one delete
// per file of `fileNames` inside `folder` that is not a folder (a name the program refused to delete may be
// a link to one), then removal of the folder only if it is empty. Every path is quoted. Empty when a path is
// not safe to quote; meant for folders that Decide() lets through.
std::wstring CommandParameters(const std::wstring& folder, const std::vector<std::wstring>& fileNames);

// Starts the helper with the parameters of cmd.exe; false when it did not start.
using HelperStart = std::function<bool(const std::wstring& parameters)>;

// Removes `fileNames` from the resolved `folder`: starts the helper with all of them first, and only when it
// started deletes what it can itself (DeleteOwnFiles). Returns whether the helper started; when it did not,
// nothing was deleted.
bool RemoveFiles(const std::wstring& folder, const std::vector<std::wstring>& fileNames,
                 const HelperStart& startHelper);

// Holds `folder` open from now on, without delete sharing (it cannot be renamed or removed while the program
// runs), as the folder the program was started from; a folder held before is let go. False when it cannot be
// opened or is a link.
bool HoldStartFolder(const std::wstring& folder);
// The final path of the held folder now; empty when none is held.
std::wstring StartFolderPath();
// The final path of the folder that `folder` names now, after links; empty when it cannot be opened.
std::wstring ResolvedFolder(const std::wstring& folder);

// Holds the running program's folder (HoldStartFolder); called once, first thing at start-up.
bool HoldProgramFolder();

// The protected folders of this machine and user (known folders), and the profiles root.
std::vector<ProtectedFolder> KnownProtectedFolders();
std::wstring ProfilesRoot();

// Starts the removal for the running program: its own executable and the companion files, then its folder.
// Returns whether the helper was started (with the desktop shell's token, so with the user's rights); without
// it nothing is deleted. Nothing waits for it.
bool Start();

}  // namespace OwnFolderRemoval
