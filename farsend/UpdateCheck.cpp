/*
 * Asks the download host for the version file and, when it names a newer wizard build, fetches
 * that program into a temporary file. Construction does all the work: the base class runs the
 * query, the replies fill the members, and Download runs last. The file is opened before its
 * signature and version are checked, and that handle stays in m_held until destruction, so an
 * owner must keep the object alive while it uses LocalFile().
 */
#include "farsend/UpdateCheck.h"

#include "farsend/FarsendApp.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HttpDownload.h"
#include "farsend/HttpGet.h"
#include "farsend/ServiceHosts.h"
#include "farsend/StartupRules.h"
#include "farsend/UpdateSignature.h"

namespace {

constexpr char kWizardVersionKey[] = "WIZARDversion::";
constexpr char kWizardFileKey[] = "WIZARDfname::";
constexpr char kStudioVersionKey[] = "AppUpdateversion::";
constexpr char kStudioPageKey[] = "AppUpdatefname::";

// The signature served beside the program, or empty.
CString FetchSignature(const CString& remotePath) {
    CHttpGet get;
    get.SetHost(GetDownloadHost());
    get.SetRequest("NULL", remotePath + kSignatureSuffix);
    get.Execute();
    // A transfer that did not finish gives an empty text, which VerifyUpdateSignature refuses like
    // a bad signature.
    return get.GetResult() == kTransferFinished ? get.GetReply() : CString();
}

}  // namespace

CUpdateCheck::CUpdateCheck() {
    SetHost(GetDownloadHost());
    SetPath(kVersionFilePath);
    ClearParams();
    ClearReplies();
    AddReplyKey(kWizardVersionKey);
    AddReplyKey(kWizardFileKey);
    AddReplyKey(kStudioVersionKey);
    AddReplyKey(kStudioPageKey);
    // Run gives 0 when one of the four keys is missing; the members then keep their defaults and
    // the application's address is not touched.
    if (!Run()) return;
    m_newestStudioVersion = GetReplyValue(kStudioVersionKey);
    if (CFarsendApp* app = FarsendApp()) app->SetAppUpdateUrl(GetReplyValue(kStudioPageKey));
    if (ReadWizardNumberText(GetReplyValue(kWizardVersionKey)) <= kWizardNumber) return;
    m_newerWizard = TRUE;
    Download(GetReplyValue(kWizardFileKey));
}

void CUpdateCheck::Download(const CString& remotePath) {
    CString localFile = MakeTempFileName();
    localFile.MakeLower();
    if (localFile.IsEmpty()) return;
    CString title;
    title.LoadString(IDS_GETTING_UPDATES);
    CHttpDownload download;
    download.SetHost(GetDownloadHost());
    download.SetRequest(localFile, remotePath);
    download.SetTitle(title);
    download.Execute();
    if (download.GetResult() == kTransferFinished) {
        // Sharing for reading only still lets the signature and version checks open the file a
        // second time, while writers and deletion are shut out.
        m_held = ::CreateFileA(localFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (m_held != INVALID_HANDLE_VALUE && IsTrustedWizard(localFile, remotePath)) {
            m_downloaded = TRUE;
            m_localFile = localFile;
            return;
        }
    }
    // The handle must be closed first: it does not share deletion, so the file could not be
    // removed while it is open.
    ReleaseHeldFile();
    DeleteFileForce(localFile);
}

CUpdateCheck::~CUpdateCheck() { ReleaseHeldFile(); }

void CUpdateCheck::ReleaseHeldFile() {
    if (m_held != INVALID_HANDLE_VALUE) ::CloseHandle(m_held);
    m_held = INVALID_HANDLE_VALUE;
}

BOOL CUpdateCheck::IsTrustedWizard(const CString& localFile, const CString& remotePath) {
    const CString key = ReadUpdatePublicKey();
    if (key.IsEmpty() || !VerifyUpdateSignature(localFile, FetchSignature(remotePath), key)) return FALSE;
    return WizardNumberOfVersion(GetFileVersionString(localFile)) > kWizardNumber;
}
