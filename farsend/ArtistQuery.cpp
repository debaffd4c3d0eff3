/*
 * Asks the upload host for an account's artist name and page address by e-mail, and writes the two
 * outputs only after the query succeeded.
 */
#include "farsend/ArtistQuery.h"

#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"

bool QueryArtistInfo(const CString& email, CString& artist, CString& url) {
    CWebQuery query(GetUploadHost(), "/upload/getartistinfo.html?");
    query.AddParam("email", email);
    query.AddReplyKey("MIXuser::");
    query.AddReplyKey("MIXurl::");
    if (!query.Run()) return false;
    artist = query.GetReplyValue("MIXuser::");
    url = query.GetReplyValue("MIXurl::");
    return true;
}
