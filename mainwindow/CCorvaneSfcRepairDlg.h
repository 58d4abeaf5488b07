#pragma once
// CCorvaneSfcRepairDlg: the main window's frame. Shows the main shadow, carries the main content panel,
// offers the About box on its system menu, and when it is destroyed starts the removal of the program's own
// files.
#include "frame/CLayeredFrameDlg.h"

class CCorvaneSfcRepairDlg : public CLayeredFrameDlg {
public:
    explicit CCorvaneSfcRepairDlg(CWnd* parent = nullptr);

    // Starts the removal of the program's own files and folder in a hidden command interpreter that nothing
    // waits for (see OwnFolderRemoval). Called once, by WM_DESTROY. Returns true.
    bool RemoveOwnFolder();

    static const FramePairLayout kLayout;

protected:
    std::unique_ptr<CContentDlg> CreateContent() override;
    void OnFrameInit() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;  // the application icon, shared (loaded from resources, never destroyed)
};
