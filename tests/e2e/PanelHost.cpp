// e2e_panel_host: the main window pair as start-up opens it once the agreement has bound the feedback
// library, with one difference: service client discovery takes the drive letters named in RZ_E2E_USB_DRIVES
// for USB drives (Wine reports no drive on the USB bus). Everything else, files and device files included, is
// real.
#include <windows.h>

#include <cwctype>
#include <memory>
#include <string>

#include "client/CSystemDrives.h"
#include "feedback/CFeedbackLibrary.h"
#include "framework/CWinApp.h"
#include "framework/GdiObjects.h"
#include "mainwindow/CCorvaneSfcRepairDlg.h"
#include "mainwindow/CCorvaneSfcRepairDlgOP.h"
#include "selfremoval/OwnFolderRemoval.h"
#include "tests/e2e/E2eNames.h"

namespace {

// The machine's drives, of which the named letters count as USB drives.
class DeclaredUsbDrives : public IDriveSystem {
public:
    explicit DeclaredUsbDrives(std::wstring letters) : m_letters(std::move(letters)) {}

    unsigned LogicalDriveStrings(unsigned size, wchar_t* buffer) override {
        return m_system.LogicalDriveStrings(size, buffer);
    }
    bool IsUsbVolume(const std::wstring& root) override {
        return !root.empty() &&
               m_letters.find(static_cast<wchar_t>(std::towupper(root[0]))) != std::wstring::npos;
    }
    bool FileExists(const std::wstring& path) override { return m_system.FileExists(path); }

private:
    CSystemDrives m_system;
    std::wstring m_letters;
};

class CHostFrame : public CCorvaneSfcRepairDlg {
public:
    explicit CHostFrame(IDriveSystem& drives) : m_drives(drives) {}

protected:
    std::unique_ptr<CContentDlg> CreateContent() override {
        return std::make_unique<CCorvaneSfcRepairDlgOP>(m_drives);
    }

private:
    IDriveSystem& m_drives;
};

class CPanelHostApp : public CWinApp {
public:
    BOOL InitInstance() override {
        // As the program does first thing: its folder is held from the start (the removal needs it).
        OwnFolderRemoval::HoldProgramFolder();
        CGdiplusSession gdiplus;
        // What the agreement does before the main window opens.
        CreateFeedbackInfo();
        if (!CFeedbackLibrary::Instance().Load() ||
            !CFeedbackLibrary::Instance().InitFreedbackDll(GetFeedbackInfo())) {
            m_exitCode = 3;
            return FALSE;
        }
        wchar_t letters[32] = {};
        ::GetEnvironmentVariableW(e2e::kUsbDrivesVariable, letters, 32);
        DeclaredUsbDrives drives(letters);
        CHostFrame frame(drives);
        m_pMainWnd = &frame;
        frame.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CPanelHostApp theHostApp;

}  // namespace
