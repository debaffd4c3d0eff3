#pragma once
// Resource ids of KorvelShell.

// The track-information page and its controls.
#define IDD_TRACK_PAGE 133
#define IDC_PAGE_PICTURE 1001
#define IDC_PAGE_LABELS 1008
#define IDC_PAGE_TITLE 1009
#define IDC_PAGE_VALUES 1010

// Strings of the page.
#define IDS_PAGE_TITLE 1
#define IDS_NO_INFORMATION 6
#define IDS_AUTHOR_LABEL 7
#define IDS_PUBLISHING_LABEL 8
#define IDS_RECORDING_LABEL 9

// Pictures (72 x 72, magenta transparent) and the link cursor.
#define IDB_NO_INFORMATION 140
#define IDB_DEFAULT_PICTURE 145
#define IDB_TRACK_PICTURE 147
#define IDC_HAND_CURSOR 150
#define IDB_MISSING_PICTURE 157
