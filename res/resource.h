// Identifiers of the program's resources: dialog templates, controls, icon, strings and PNG images.
#pragma once

// Dialog templates
#define IDD_ABOUTBOX 100
#define IDD_MAIN_FRAME 102         // CCorvaneSfcRepairDlg
#define IDD_MAIN_PANEL 190         // CCorvaneSfcRepairDlgOP
#define IDD_AGREEMENT_CONTENT 191  // CUsageArgeeementChildDlg
#define IDD_AGREEMENT_FRAME 192    // CUsageArgeementsDlg
#define IDD_OVERLAY_CONTENT 195    // CExecutePromptChildDlg
#define IDD_OVERLAY_FRAME 196      // CExecutePromptDlg
#define IDD_PROMPT_FRAME 197       // CPromptDlg
#define IDD_PROMPT_CONTENT 198     // CPromptChildDlg
#define IDD_FEEDBACK_FRAME 199     // CProblemSolvingFeedbackDlg
#define IDD_FEEDBACK_CONTENT 200   // CProblemSolvingFeedbackChildDlg

// Icon, strings, system menu
#define IDR_MAINFRAME 128
#define IDS_ABOUTBOX 101
#define IDM_ABOUTBOX 0x0010

// Controls (one number may serve different dialogs)
#define IDC_MAIN_CLOSE 1002
#define IDC_MAIN_MIN 1003
#define IDC_MAIN_LOCAL 1004
#define IDC_MAIN_VERSION_TEXT 1006
#define IDC_MAIN_FEEDBACK_TEXT 1008
#define IDC_MAIN_MORETOOLS 1018
#define IDC_AGREEMENT_CHECK 1010
#define IDC_AGREEMENT_LINK 1012
#define IDC_AGREEMENT_CLOSE 1015
#define IDC_AGREEMENT_START 1018
#define IDC_OVERLAY_STATUS 1011
#define IDC_OVERLAY_UNUSED 1013
#define IDC_PROMPT_CLOSE 1014
#define IDC_PROMPT_OK 1016
#define IDC_PROMPT_CANCEL 1023
#define IDC_PROMPT_TEXT 1024
#define IDC_FEEDBACK_CLOSE 1017
#define IDC_FEEDBACK_SOLVED 1019
#define IDC_FEEDBACK_UNSOLVED 1022
#define IDC_FEEDBACK_OTHER 1018

// Private window messages between contents, the repair workflow and frames; every one of the program is here
#define WM_CLOSE_EXECUTE_PROMPT (WM_USER + 501)  // 0x5F5
#define WM_PROMPT_RESULT (WM_USER + 533)         // 0x615
#define WM_AGREEMENT_START (WM_USER + 534)       // 0x616
// Posted to the main panel by threads other than its own: show the LOCAL button's last wanted state
#define WM_APPLY_LOCAL_STATE (WM_APP + 1)  // 0x8001

// PNG images (resource type "PNG")
#define IDB_AGREEMENT_FRAME 131
#define IDB_AGREEMENT_BACK 132
#define IDB_AGREEMENT_CLOSE 133  // 133..136
#define IDB_AGREEMENT_START 137  // 137..140 (140 disabled)
#define IDB_MAIN_FRAME 141
#define IDB_MAIN_BACK 142
#define IDB_CHECKBOX_STRIP 143
#define IDB_MAIN_CLOSE 144  // 144..147
#define IDB_OVERLAY_FRAME 148
#define IDB_OVERLAY_BACK 149
#define IDB_MAIN_MIN 150  // 150..153
#define IDB_PROMPT_FRAME 154
#define IDB_PROMPT_BACK 155
#define IDB_PROMPT_CANCEL_KIND34 156  // 156..158
#define IDB_PROMPT_CLOSE 159          // 159..161
#define IDB_PROMPT_NO 162             // 162..164
#define IDB_PROMPT_CONFIRM 165        // 165..167
#define IDB_PROMPT_YES 168            // 168..170
#define IDB_FEEDBACK_FRAME 171
#define IDB_FEEDBACK_BACK 172
#define IDB_FEEDBACK_CLOSE 173   // 173..176
#define IDB_MAIN_LOCAL 177       // 177..180
#define IDB_FEEDBACK_SOLVED 181  // 181..184
#define IDB_UNUSED_185 185
#define IDB_FEEDBACK_UNSOLVED 186  // 186..189
#define IDB_PROGRESS_TRACK 201
#define IDB_PROGRESS_FILL 202
#define IDB_UNUSED_203 203
#define IDB_FEEDBACK_OTHER 204  // 204..207
#define IDB_MAIN_MORETOOLS 208  // 208..211
