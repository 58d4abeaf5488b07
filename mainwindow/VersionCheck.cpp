#include "mainwindow/VersionCheck.h"

#include "dialogs/PageOpening.h"
#include "dialogs/ShowPrompt.h"
#include "feedback/CFeedbackLibrary.h"
#include "process/ProcessEnd.h"
#include "res/AppInfo.h"

std::optional<UpdateNotice> UpdateNoticeFor(int versionResult, int deviceType) {
    if (versionResult != kNewerVersionExists) { return std::nullopt; }
    switch (deviceType) {
        case 1:
            return UpdateNotice{L"检测到当前工具有新的版本，请在Quillstone客户端下载最新版本使用。", 1,
                                false};
        case 2:
            return UpdateNotice{L"检测到当前工具有新的版本，请在Halcyon客户端下载最新版本使用。", 1, false};
        default:
            return UpdateNotice{L"检测到当前工具有新的版本，请下载最新版本使用。", 3, true};
    }
}

bool CheckForNewVersion(CFeedbackLibrary& library, int deviceType, float scale, ProcessExit exitProcess) {
    const int result = library.GetToolIsNewVersion(app::kToolId, app::kVersion);
    const std::optional<UpdateNotice> notice = UpdateNoticeFor(result, deviceType);
    if (!notice) { return true; }

    ShowPrompt(notice->message, notice->promptKind, scale);
    // Where no page opens, the user is given the address before the tool ends: told to download, and left
    // with nothing, the user would be at a dead end.
    if (notice->openDownloadAddress && !library.OpenToolDownUrl()) {
        ShowAddressTheLibraryCouldNotOpen(library, scale);
    }

    // The tool does not run in an outdated version; its folder stays, as the main window never closes.
    if (exitProcess) {
        exitProcess(0);
    } else {
        EndProcessNow(0);
    }
    return false;
}
