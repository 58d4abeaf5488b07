#include "mainwindow/CCorvaneSfcRepairDlg.h"

#include "framework/CWinApp.h"
#include "framework/GdiObjects.h"
#include "mainwindow/CAboutDlg.h"
#include "mainwindow/CCorvaneSfcRepairDlgOP.h"
#include "res/resource.h"
#include "selfremoval/OwnFolderRemoval.h"

const FramePairLayout CCorvaneSfcRepairDlg::kLayout{
    .shadowPngId = IDB_MAIN_FRAME,
    .designSize = {410, 611},
    .contentFromComputedRect = true,
};

CCorvaneSfcRepairDlg::CCorvaneSfcRepairDlg(CWnd* parent)
    : CLayeredFrameDlg(IDD_MAIN_FRAME, kLayout, parent),
      m_hIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr) {}

// clang-format off
BEGIN_MESSAGE_MAP(CCorvaneSfcRepairDlg, CLayeredFrameDlg)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

std::unique_ptr<CContentDlg> CCorvaneSfcRepairDlg::CreateContent() {
    return std::make_unique<CCorvaneSfcRepairDlgOP>();
}

void CCorvaneSfcRepairDlg::OnFrameInit() {
    // FALSE gives this window's own copy of the system menu, the one that may be changed.
    if (HMENU systemMenu = GetSystemMenu(FALSE)) {
        wchar_t about[256] = {};
        ::LoadStringW(AfxGetResourceHandle(), IDS_ABOUTBOX, about, 256);
        if (about[0] != L'\0') {
            ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
}

void CCorvaneSfcRepairDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // The system uses the low four bits of the id for itself, so they are masked off: 0xF023
    // compares as 0xF020. IDM_ABOUTBOX must therefore have those bits zero.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CLayeredFrameDlg::OnSysCommand(id, lParam);
}

void CCorvaneSfcRepairDlg::OnPaint() {
    if (!IsIconic()) {
        CLayeredFrameDlg::OnPaint();
        return;
    }
    CPaintDC dc(m_hWnd);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
    CRect client;
    GetClientRect(&client);
    // Adding one rounds an odd gap up: a client 37 wide with a 32 pixel icon gives (37 - 32 + 1) /
    // 2 = 3.
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc, x, y, m_hIcon);
}

HCURSOR CCorvaneSfcRepairDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CCorvaneSfcRepairDlg::OnDestroy() {
    CLayeredFrameDlg::OnDestroy();
    RemoveOwnFolder();
}

bool CCorvaneSfcRepairDlg::RemoveOwnFolder() {
    // Whether the removal could start is of no consequence to the user: the folder simply stays.
    OwnFolderRemoval::Start();
    return true;
}
