#pragma once
// Resource and item ids of bench_dialog, the program the bench's own e2e tests drive.
#define IDD_BENCH 100
#define IDD_BENCH_ABOUT 101
#define IDC_BENCH_LABEL 1001
#define IDC_BENCH_START 1002
#define IDC_BENCH_FINISH 1003
#define IDC_BENCH_ABOUT 1004
#define IDC_BENCH_AGREE 1005
#define IDC_ABOUT_TEXT 2001

// Exit code of bench_dialog after its finish button; closing the window gives IDCANCEL (2).
#define BENCH_FINISH_EXIT_CODE 7
// Background of the dialog's client area, for screenshot checks.
#define BENCH_BACKGROUND_RGB RGB(0x20, 0x80, 0xC0)
