#pragma once
// The service's three hosts, settings of the deployment under "Korvel
// Online\Hosts": "Upload" (queries and posts), "Download" (updates) and
// "WebSite" (pages opened in the browser, the Referer of form posts).
// A host may be a name or an address.
#include "mfc/String.h"

CString GetUploadHost();
CString GetDownloadHost();
CString GetWebSiteHost();

// The service's support address, named when an export could not be made
// (setting "Korvel Online\Service\SupportEmail").
CString GetSupportEmail();
