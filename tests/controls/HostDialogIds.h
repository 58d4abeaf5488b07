#pragma once
// Identifiers of the controls' test dialog and its test pictures.

#define IDD_CONTROLS_HOST 950

#define IDC_HOST_GDI 951    // CGDIPngButton
#define IDC_HOST_PNG 952    // CPngButton
#define IDC_HOST_CHECK 953  // CCheckBoxBtn (automatic check box)
#define IDC_HOST_TEXT 954   // CDrawTextStatic
#define IDC_HOST_STATE 955  // CDrawStateInfoStatic
#define IDC_HOST_OTHER 956  // an ordinary button that takes the focus

// The check box always loads the strip under the program's identifier 143.
#define IDB_TEST_CHECK_STRIP 143
#define IDB_TEST_GDI_NORMAL 9201
#define IDB_TEST_GDI_PRESSED 9202
#define IDB_TEST_GDI_HOVER 9203
#define IDB_TEST_GDI_DISABLED 9204
#define IDB_TEST_PNG_NORMAL 9211
#define IDB_TEST_PNG_HOVER 9212
#define IDB_TEST_PNG_PRESSED 9213
#define IDB_TEST_PNG_DISABLED 9214
#define IDB_TEST_STATE_BACK 9221
