/*
 * Turns service replies and typed texts into plain values, without windows or shared state.
 * Replies are compared whole and with case.
 */
#include "farsend/RadioRules.h"

#include "farsend/WebQueryText.h"

UserStatus UserStatusFromReply(bool queryOk, const CString& value) {
    if (!queryOk) return kUserRefused;
    // An empty or unexpected answer falls through to kUserRefused, never to kUserKnown.
    if (value == "yesgoodpassword") return kUserKnown;
    if (value == "notuser") return kUserUnknown;
    return kUserRefused;
}

int ValidatedFromReply(bool queryOk, const CString& value) {
    if (!queryOk) return 0;
    // Any other answer, even an empty one, counts as validated once the query itself succeeded.
    return value == "emailnotvalidated" ? 0 : 1;
}

bool StripHttpPrefix(CString& url) {
    static const char kPrefix[] = "http://";
    // sizeof counts the terminator: 8 - 1 = 7 characters.
    const int length = (int)sizeof kPrefix - 1;
    if (url.IsEmpty() || url.Left(length) != kPrefix) return false;
    url = url.Mid(length);
    return true;
}

CString DescriptionOnOneLine(const CString& description) {
    CString text = description;
    text.Replace('\n', ' ');
    text.Replace('\r', ' ');
    return text;
}

namespace {

// A field of the export request: a tab in it would start the next field.
CString RequestField(const CString& text) {
    CString field = text;
    field.Replace('\t', ' ');
    return field;
}

}  // namespace

// Five tabs in all: one after the path, one after the artist, and three that end the title and the
// two empty fields.
CString ExportRequestText(const CString& path, const CString& artist, const CString& title) {
    return path + "\t" + RequestField(artist) + "\t" + RequestField(title) + "\t\t\t";
}

bool ExportCanBeUploaded(int exportResult, long long fileBytes) { return exportResult != 0 && fileBytes > 0; }

CString RadioSitePath(const CString& email) { return "/radio/index.html?user=" + EscapeQueryValue(email); }
