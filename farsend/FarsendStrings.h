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
