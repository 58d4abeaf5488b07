#pragma once
// Identifiers of the framework tests' own dialog templates.

#define IDD_TEST_MODAL 900     // captioned popup with buttons
#define IDD_TEST_CONTENT 910   // borderless popup like a content dialog
#define IDD_TEST_ABSALIGN 920  // popup that asks for its own position
#define IDD_TEST_FRAME 930     // borderless popup without controls, like a frame

#define IDC_TEST_DRAWN 901  // owner-drawn push button
#define IDC_TEST_PLAIN 902  // ordinary push button
#define IDC_TEST_TEXT 903   // static
#define IDC_TEST_CONTENT_BUTTON 911
