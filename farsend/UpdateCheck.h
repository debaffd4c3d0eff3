#pragma once
// The update check at the start of every upload run: the version file on
// the download host names the newest wizard build and where it is, and the
// newest studio version and the page that offers it. A newer wizard is
// downloaded at once into a temporary file. It counts as downloaded only
// when the download finished, the publisher's signature over it checks
// (farsend/UpdateSignature.h) and the program's own file version names a
// build above this one (else the studio would restart it for ever).
#include "farsend/WebQuery.h"

inline constexpr char kVersionFilePath[] = "/FarsendVersion.txt";

class CUpdateCheck : public CWebQuery {
public:
    // Runs the whole check; the application's studio-update address is set
    // from the version file when the file was read.
    CUpdateCheck();
    ~CUpdateCheck();
    CUpdateCheck(const CUpdateCheck&) = delete;
    CUpdateCheck& operator=(const CUpdateCheck&) = delete;

    BOOL Downloaded() const { return m_downloaded; }
    BOOL NewerWizard() const { return m_newerWizard; }
    const CString& LocalFile() const { return m_localFile; }
    const CString& NewestStudioVersion() const { return m_newestStudioVersion; }

private:
    // Downloads the newer wizard into a new temporary file and checks it.
    void Download(const CString& remotePath);
    void ReleaseHeldFile();
    static BOOL IsTrustedWizard(const CString& localFile, const CString& remotePath);

    // The downloaded file, open for reading only from before its check for
    // as long as this object lives: nothing can write, replace or delete the
    // checked bytes before the studio has been told of them.
    HANDLE m_held = INVALID_HANDLE_VALUE;
    BOOL m_downloaded = FALSE;
    BOOL m_newerWizard = FALSE;
    CString m_localFile;
    CString m_newestStudioVersion;
};
