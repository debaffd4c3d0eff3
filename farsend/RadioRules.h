#pragma once
// The rules of the login and the radio upload that need no window: the
// meaning of the service's answers, the URL prefix, the texts handed to the
// studio and the upload record, and when an export may be uploaded.
#include "mfc/String.h"

// The answer of the user query: 0 the account exists and the password is
// right, 1 no such account, 2 a wrong password, any other answer or a
// failed query.
enum UserStatus { kUserKnown = 0, kUserUnknown = 1, kUserRefused = 2 };
UserStatus UserStatusFromReply(bool queryOk, const CString& value);

// The answer of the validation query: 0 when the account has not confirmed
// its address (or the query failed), else 1.
int ValidatedFromReply(bool queryOk, const CString& value);

// An address typed with the "http://" prefix loses it; true when it did.
// An address that holds the prefix only further on is left alone.
bool StripHttpPrefix(CString& url);

// The description for the upload record: every line feed and carriage
// return a blank.
CString DescriptionOnOneLine(const CString& description);

// The text of the export request: output path, artist, title, copyright
// and reserved, each followed by a tab (the last two empty). Tabs typed in
// artist or title become blanks.
CString ExportRequestText(const CString& path, const CString& artist, const CString& title);

// Only an export the studio reported as done that left a file holding data
// is uploaded.
bool ExportCanBeUploaded(int exportResult, long long fileBytes);

// The radio site's page of the user (after the web-site host): the address
// percent-encoded, so that no character of it ends or changes the URL.
CString RadioSitePath(const CString& email);
