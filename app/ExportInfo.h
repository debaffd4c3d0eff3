#pragma once
// What an export writes into the file's tags besides the sound: the title,
// author and copyright typed in the export dialog (or sent by the upload
// wizard) and the quality chosen in the format's list.
#include "mfc/String.h"

struct CExportInfo {
    CString title;
    CString author;
    CString copyright;
    int quality = -1;  // zero-based index in the format's quality list; -1: none selected
};
