#pragma once
// Identifiers of the resources of the drawing-helper tests (clear of the program's own).
#define IDB_TEST_QUADRANTS 5001
#define IDB_TEST_NOT_A_PNG 5002
#define IDR_TEST_IMAGES_CSV 5003
#define IDD_TEST_BIG_FONT_FRAME 5010
#define IDD_TEST_SMALL_FONT_CONTENT 5011
