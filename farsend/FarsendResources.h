#pragma once
// Resource ids of the upload wizard's dialogs, icon and texts (Farsend.rc).
#define IDI_FARSEND 128
#define IDD_WIZARD_FRAME 133
#define IDD_PROGRESS_TWO_BARS 139
#define IDD_PROGRESS_ONE_BAR 149
#define IDD_WIZARD_HOST 151
#define IDD_CONNECTING 158
#define IDD_TERMS 162
// "TEXT" resources: the terms of the personal-page and the radio service.
#define IDR_TERMS_HARBREL 162
#define IDR_TERMS_RADIO 166
// The personal-page wizard's pages and the list buttons' arrows.
#define IDD_PERSONAL_INFO 140
#define IDD_MIX_INFO 141
#define IDD_COLOR_SCHEME 142
#define IDD_CUSTOM_TAB 150
#define IDD_SLOTS 165
#define IDI_MOVE_UP 163
#define IDI_MOVE_DOWN 164

// The radio wizard's pages and the login page both wizards share.
#define IDD_LOGIN_PAGE 134
#define IDD_DESCRIBE_MIX_PAGE 136
#define IDD_RADIO_PROFILE_PAGE 138
#define IDD_NEXT_CHOICE_HARBREL 163
#define IDD_NEXT_CHOICE_RADIO 164
