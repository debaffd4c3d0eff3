#pragma once
// Resource ids of the studio utilities (string table entries and dialogs).

// Dialogs and their controls.
#define IDD_SAVE_TRACKS_PROGRESS 706
#define IDD_DONT_SHOW_AGAIN 708
#define IDD_DONT_ASK_AGAIN 1583
#define IDC_MESSAGE_TEXT 1037
#define IDC_BOX_ICON 1050  // shows a system icon (warning 32515, question 32514)
#define IDC_DONT_SHOW_CHECK 1052
#define IDC_SAVE_TRACKS_BAR 1036
#define IDC_SAVE_TRACKS_TEXT 1428

// Strings.
#define IDS_RUNNING_FROM_CD 99
#define IDS_LOADING_TRACK 459
#define IDS_BROWSE_FOR_EFFECTS 688
#define IDS_STEREO_WAV_ERROR 844
#define IDS_REGISTRY_NOT_WRITABLE 872
#define IDS_INSERT_TRACKS_CD 2098
