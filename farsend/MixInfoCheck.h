#pragma once
// What the mix-information page must hold before the upload: an artist, a
// title, and at least one version to upload.
#include "mfc/String.h"

#include "mfc/WinTypes.h"

struct MixInfoProblem {
    UINT messageId = 0;  // 0: nothing missing
    int focusId = 0;     // the field to fix, 0 for none
};

enum { kMixArtistEditId = 1007, kMixTitleEditId = 1009 };

MixInfoProblem CheckMixInfo(const CString& artist, const CString& title, bool preview, bool remixable);
