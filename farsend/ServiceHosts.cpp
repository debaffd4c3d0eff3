/*
 * Reads each host and the support address from the settings on every call, with a built-in
 * default, so nothing is cached here.
 */
#include "farsend/ServiceHosts.h"

#include "farsend/FarsendStrings.h"
#include "farsend/Settings.h"

namespace {

CString HostSetting(const char* value, const char* defaultHost) {
    return ReadSetting("Korvel Online", "Hosts", value, defaultHost);
}

}  // namespace

CString GetUploadHost() { return HostSetting("Upload", "upload.korvelonline.example"); }

CString GetDownloadHost() {
    CString defaultHost;
    // The literal serves only when the string resource cannot be loaded; a stored setting
    // overrides both.
    if (!defaultHost.LoadString(IDS_DOWNLOAD_HOST)) defaultHost = "download.korvelonline.example";
    return HostSetting("Download", defaultHost);
}

CString GetWebSiteHost() { return HostSetting("WebSite", "www.korvelonline.example"); }

CString GetSupportEmail() {
    return ReadSetting("Korvel Online", "Service", "SupportEmail", "support@korvelonline.example");
}
