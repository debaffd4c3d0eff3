#pragma once
// The artist name and URL the service holds for an account, as the pages
// that describe a mix or a profile load them.
#include "mfc/String.h"

// True, with artist and url set, when the service's answer held both;
// otherwise both are left as they were.
bool QueryArtistInfo(const CString& email, CString& artist, CString& url);
