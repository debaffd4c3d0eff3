/*
 * Names the first thing the mix details lack; both texts are tested together first, so one message
 * can ask for the two at once.
 */
#include "farsend/MixInfoCheck.h"

#include "farsend/FarsendStrings.h"

MixInfoProblem CheckMixInfo(const CString& artist, const CString& title, bool preview, bool remixable) {
    if (artist.IsEmpty() && title.IsEmpty()) return {IDS_FILL_ARTIST_AND_TITLE, kMixArtistEditId};
    if (artist.IsEmpty()) return {IDS_FILL_ARTIST, kMixArtistEditId};
    if (title.IsEmpty()) return {IDS_FILL_TITLE, kMixTitleEditId};
    if (!preview && !remixable) return {IDS_NO_MIX_FORMAT, 0};
    return {};
}
