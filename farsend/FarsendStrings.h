#pragma once
// String-table ids of the upload wizard (Farsend.rc). Texts the user sees or
// the service receives keep their spelling, typos included.
#define IDS_SOCKETS_FAILED 103       // "Windows sockets initialization failed."
#define IDS_WIZARD_CAPTION 57344     // "Upload Your Mix"
#define IDS_CATEGORIES_PATH 57359    // "/upload/cats.html"
#define IDS_NEXT_BUTTON 57360        // "&Next >>"
#define IDS_BACK_BUTTON 57361        // "<< &Back"
#define IDS_END_BUTTON 57363         // "&End"
#define IDS_WIZARD_NOT_STARTED 57405
#define IDS_GETTING_UPDATES 57406    // "Getting updates..."
#define IDS_MUST_DOWNLOAD_UPDATE 57407
#define IDS_DOWNLOAD_HOST 57413      // default of the download host setting
#define IDS_RECORD_PERFORMANCE_FIRST 57414
#define IDS_UPLOAD_BUTTON 57421      // "&Upload >>"
#define IDS_STUDIO_TOO_OLD 57425
#define IDS_UPLOAD_BUTTON_WIDE 57441 // "&Upload  >>"
#define IDS_EXPORTING_MIX 57453      // "Exporting Mix..."
#define IDS_INVALID_PASSWORD 57460
#define IDS_STUDIO_UPDATE_OFFER 57462
#define IDS_TRANSFER_CANCELED 57463  // "Transfer Canceled..."
#define IDS_UPDATE_REMINDER 57465

// The My-Harbrel pages: mix information, custom tabs, slots, personal
// information.
#define IDS_FILL_ARTIST 57381           // "Please fill in the 'Artist' field."
#define IDS_FILL_TITLE 57382
#define IDS_FILL_ARTIST_AND_TITLE 57383
#define IDS_NO_MIX_FORMAT 57390
#define IDS_TABS_PATH 57400             // "/upload/tabs.html"
#define IDS_TAB_LIST_HINT 57403
#define IDS_TAB_TEXT_HINT 57404
#define IDS_GIGS_DATE_LABEL 57430
#define IDS_GIGS_LOCATION_LABEL 57431
#define IDS_GIGS_DATE_COLUMN 57432
#define IDS_GIGS_LOCATION_COLUMN 57433
#define IDS_LINKS_URL_LABEL 57434
#define IDS_LINKS_URL_COLUMN 57435
#define IDS_LINKS_DESCRIPTION_LABEL 57436
#define IDS_LINKS_DESCRIPTION_COLUMN 57437
#define IDS_CANNOT_RENAME_LIST 57438
#define IDS_LIST_FULL 57439
#define IDS_TAB_CHANGE_WARNING 57440
#define IDS_SLOT_HEADER 57445
#define IDS_EMPTY_SLOT 57446
#define IDS_SLOT_USAGE 57447
#define IDS_CLEAR_SLOT_QUESTION 57449
#define IDS_OVER_LIMIT 57450
#define IDS_USAGE_TIP 57451
#define IDS_SLOT_COUNT_LINE 57452
#define IDS_PICTURE_NOT_CLEARED 57457
#define IDS_PICTURE_CLEARED 57458
#define IDS_DEFAULT_PICTURE 57459
#define IDS_PICTURE_FILTER 57461
#define IDS_STORED_PICTURE 57464        // "< %s >"
#define IDS_PREVIEW_NEEDS_PERFORMANCE 57467
#define IDS_SLOT_CLEARED_RETURN 57468
// The login pages and the radio wizard.
#define IDS_WRONG_PASSWORD_OFFER 57345  // "This email '%s' is already registered, ..."
#define IDS_PASSWORD_SENT 57346         // "An email has been sent to '%s' ..."
#define IDS_GETPASSWORD_PATH 57348      // "/upload/getpassword.html?"
#define IDS_NEWUSER_PATH 57349          // "/upload/newuser.html?"
#define IDS_PASSWORDS_DIFFER 57351
#define IDS_NOT_IN_SYSTEM 57364         // "Currently the email '%s' is not in our system. ..."
#define IDS_FILL_EMAIL_AND_PASSWORD 57367
#define IDS_TITLE_LOGIN 57370           // "Login"
#define IDS_TITLE_USER_PROFILE 57371    // "User Profile"
#define IDS_TITLE_DESCRIBE_MIX 57372    // "Describe Your Mix"
#define IDS_FORM_INCOMPLETE 57373
#define IDS_SEE_MIX_ON_RADIO 57375      // "Would you like to see your mix on Korvel Radio now?"
#define IDS_RADIO_JUMP_PATH 57377       // "/cgi-bin/jump.cgi?id=radiowizard"
#define IDS_UPLOADING_G2 57380          // "Uploading RealAudio G2 file"
#define IDS_ISUSER_PATH 57385           // "/upload/isuser.html?"
#define IDS_GETTRACKNUM_PATH 57392      // "/upload/gettracknum.html"
#define IDS_GETUPLOADDIR_PATH 57393     // "/upload/getuploaddir.html"
#define IDS_VALIDATE_PATH 57401         // "/upload/validate.html?"
#define IDS_HARBREL_LOGIN_PROMPT 57415
#define IDS_G2_NOT_CREATED 57422        // "Warning: Unable to create Real audio G2 file ..."
#define IDS_TITLE_PROFILE_UPDATED 57442 // "Profile Updated"
#define IDS_NO_ARTIST_URL 57443         // "No Artist URL Specified"
#define IDS_RADIO_SERVICE 57454         // "Korvel Radio"
#define IDS_RADIO_LOGIN_PROMPT 57700
#define IDS_RADIO_EXPORT_FAILED 57701
#define IDS_RADIO_UPLOAD_FAILED 57702   // format: the transfer's error text

// The My-Harbrel wizard, its export and upload and its profile steps.
#define IDS_HARBREL_TITLE_LOGIN 57389      // "Login"
#define IDS_TITLE_PERSONAL_INFO 57386      // "Personal Info"
#define IDS_TITLE_CUSTOM_TAB_1 57417       // "Custom TAB 1"
#define IDS_TITLE_CUSTOM_TAB_2 57418
#define IDS_TITLE_CUSTOM_TAB_3 57419
#define IDS_TITLE_COLOR_SCHEME 57397       // "Choose a Color Scheme"
#define IDS_TITLE_MIX_INFO 57388           // "Mix Info"
#define IDS_TITLE_CHOOSE_SLOT 57444        // "Choose a Slot for your Mix"
#define IDS_HARBREL_SERVICE 57429          // "My Harbrel"
#define IDS_VERIFY_BEFORE_VIEWING 57469
#define IDS_OVERWRITE_SLOT 57448           // format: the slot's title, its number from 1
#define IDS_PREVIEW_EXPORT_FAILED 57466    // format: the studio's product name
#define IDS_UPLOAD_INCOMPLETE 57398
#define IDS_CONNECTION_BROKEN 57399
#define IDS_UPLOADING_REMIXABLE 57423
#define IDS_GENERATING_PAGE 57470          // "Generating page..."
#define IDS_VIEW_HARBREL_PAGE 57455
#define IDS_PROFILE_INCOMPLETE 57387
#define IDS_UPLOADING_PICTURE 57391        // "Uploading Picture"
#define IDS_CONFIRMATION_MAIL_SENT 57410
#define IDS_GETTABINFO_PATH 57412          // "/upload/gettabinfo.html?"
#define IDS_HARBREL_NOTHING_SENT 57703
