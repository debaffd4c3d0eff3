/*
 * Drives the radio run from login to upload. OnNext hands each press to the handler of the current
 * page, and the handlers carry the login and artist data from page to page. RequestExport hides
 * the wizard and starts the studio's export; OnExportCompleted brings the result back, either at
 * once to FinishExport or parked until RequestExport is done. FinishExport then uploads or reports
 * the failure, and ends the run in both cases.
 */
#include "farsend/RadioWizard.h"

#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HttpFormPost.h"
#include "farsend/HttpTransfer.h"
#include "farsend/RadioRules.h"
#include "farsend/ServiceHosts.h"
#include "farsend/StartupRules.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardHostDlg.h"
#include "farsend/WizardMessages.h"
#include "farsend/WizardSteps.h"
#include "farsend/Wizards.h"

namespace {

CString WebSiteUrl(const char* path) { return "http://" + GetWebSiteHost() + path; }

}  // namespace

// The wizard is a temporary that lives until DoModal returns; its destructor then removes the
// export file, after any upload.
void RunRadioWizard(CWnd* host) { CRadioWizard(host).DoModal(); }

// The pages must be added in the order of RadioPage, because OnNext and GoToPage work with these
// positions.
CRadioWizard::CRadioWizard(CWnd* host)
    : CWizardFrame(IDD_WIZARD_FRAME, host), m_loginPage(this), m_profilePage(this), m_choicePage(this),
      m_describePage(this) {
    AddPage(LoadWizardText(IDS_TITLE_LOGIN), &m_loginPage, IDD_LOGIN_PAGE);
    AddPage(LoadWizardText(IDS_TITLE_USER_PROFILE), &m_profilePage, IDD_RADIO_PROFILE_PAGE);
    AddPage(LoadWizardText(IDS_TITLE_PROFILE_UPDATED), &m_choicePage, IDD_NEXT_CHOICE_RADIO);
    AddPage(LoadWizardText(IDS_TITLE_DESCRIBE_MIX), &m_describePage, IDD_DESCRIBE_MIX_PAGE);
    m_loginPage.LoadSavedLogin();
}

CRadioWizard::~CRadioWizard() {
    // The studio's export is a copy made for this run only.
    if (!m_exportFile.IsEmpty()) DeleteFileForce(m_exportFile);
}

BOOL CRadioWizard::OnInitDialog() { return InitWizard(); }

void CRadioWizard::OnNext() {
    switch (GetCurrentPage()) {
    case kRadioLogin: OnLoginNext(); return;
    case kRadioProfile: OnProfileNext(); return;
    case kRadioChoice: OnChoiceNext(); return;
    case kRadioDescribe: RequestExport(); return;
    default:
        // The controls are read into the members first, while the pages still exist.
        for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->UpdateData(TRUE);
        DestroyPages();
        EndDialog(IDOK);
    }
}

// Runs at login and again during the export, so both results are those of the latest check.
void CRadioWizard::CheckLogin() {
    m_userStatus = m_loginPage.CheckUser();
    m_validated = m_loginPage.Validate("auth_radio");
}

bool CRadioWizard::AcceptTerms() {
    return AcceptServiceTerms(this, IDS_RADIO_SERVICE, IDR_TERMS_RADIO);
}

// Three outcomes of the login check: an unknown address is offered a new profile, a refused one
// the password mail, and a known one goes to its profile or straight to the description, depending
// on the create-profile box.
void CRadioWizard::OnLoginNext() {
    CString email, password;
    if (!m_loginPage.TakeLogin(email, password)) return;
    // Taken before anything below clears the box.
    const int createProfile = m_loginPage.GetCreateProfile();
    CheckLogin();
    if (m_userStatus == kUserUnknown) {
        if (!createProfile) {
            const CString question = FormatString(IDS_NOT_IN_SYSTEM, email);
            if (ShowPageMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                ShowPage(kRadioLogin);
                return;
            }
        }
        // The new account's profile is for this address, box ticked or not.
        m_profilePage.SetEmail(email);
        // The verify field is not filled for a new account, so the user has to repeat the
        // password; a known account gets it filled below.
        m_profilePage.SetPassword(password);
        if (AcceptTerms()) GoToPage(kRadioProfile);
    }
    if (!RegisterForRadio(email, password)) return;
    if (m_userStatus == kUserRefused) {
        OfferPasswordMail(m_hWnd, email);
        return;
    }
    // Past this point the account exists and the password is right.
    if (m_userStatus != kUserKnown) return;
    if (!createProfile) {
        m_describePage.LoadArtistInfo(email);
        GoToPage(kRadioDescribe);
        return;
    }
    // Unticked, so that a later Next on the login page leads to the description instead of the
    // profile again.
    m_loginPage.SetCreateProfile(0);
    m_profilePage.SetEmail(email);
    m_profilePage.SetPassword(password);
    m_profilePage.SetVerify(password);
    m_profilePage.LoadProfile(email);
    GoToPage(kRadioProfile);
}

bool CRadioWizard::RegisterForRadio(const CString& email, const CString& password) {
    // Find gives a negative position when the marker is absent: nothing to register, go on.
    if (PostUserStatus(email, password, "auth_radio").Find("KORVEL_UNREGISTERED_THIS_ZONE") < 0) return true;
    if (!AcceptTerms()) {
        ShowPage(kRadioLogin);
        return false;
    }
    CHttpFormPost newUser(GetUploadHost(), "upload/newuser.html");
    newUser.AddField("email", email);
    newUser.AddField("password", password);
    newUser.AddField("id_page", "radio");
    newUser.Send();
    return true;
}

void CRadioWizard::OnProfileNext() {
    // A 0 means the user has already seen a message and stays on the page.
    if (!m_profilePage.Submit()) return;
    m_email = m_profilePage.GetEmail();
    m_password = m_profilePage.GetPassword();
    m_artistName = m_profilePage.GetArtistName();
    // GetArtistUrl cuts the prefix, so the describe page receives the address without it.
    m_artistUrl = m_profilePage.GetArtistUrl();
    m_describePage.SetArtist(m_artistName);
    m_describePage.SetUrl(m_artistUrl);
    GoToPage(kRadioChoice);
}

void CRadioWizard::OnChoiceNext() {
    m_choicePage.UpdateData(TRUE);
    switch (m_choicePage.GetChoice()) {
    case kChoiceUpload: GoToPage(kRadioDescribe); return;
    case kChoiceOpenSite:
        // The wizard stays on this page after opening the site.
        if (CFarsendApp* app = FarsendApp()) app->OpenUrl(WebSiteUrl(RadioSitePath(m_loginPage.GetEmail())));
        return;
    case kChoiceReturn: OnCancel(); return;
    default: return;
    }
}

void CRadioWizard::RequestExport() {
    const CString title = m_describePage.GetTitle();
    const CString category = m_describePage.GetCategory();
    const CString description = DescriptionOnOneLine(m_describePage.GetDescription());
    const CString artist = m_describePage.GetArtist();
    if (!m_describePage.Validate()) return;

    CWebQuery query(GetUploadHost(), LoadWizardText(IDS_GETTRACKNUM_PATH));
    query.AddReplyKey("MIXresult::");
    query.Run();
    m_trackNumber = ReadWizardNumberText(query.GetReplyValue("MIXresult::"));
    // The same query object serves twice under the same reply key; the first request's parameters
    // and replies are cleared so that they cannot mix with the second's.
    query.ClearParams();
    query.ClearReplies();
    query.SetPath(LoadWizardText(IDS_GETUPLOADDIR_PATH));
    query.AddReplyKey("MIXresult::");
    query.Run();
    const CString uploadFolder = query.GetReplyValue("MIXresult::");

    CFarsendApp* app = FarsendApp();
    m_exportFile = MakeTempFileName();
    ShowWindow(SW_HIDE);
    m_exportPopup.Show(IDS_EXPORTING_MIX);
    // The studio's completion may arrive while the login is checked again
    // (a message box pumps messages); it is handled once this step is over.
    m_requestingExport = true;
    RequestStudioExport(*this, 0, m_exportFile, artist, title);
    // Refreshes m_validated before it is copied into the upload record below.
    CheckLogin();
    UploadDescription& upload = app->Upload();
    upload.title = title;
    upload.artist = artist;
    upload.description = description;
    upload.category = category;
    upload.trackNumber = m_trackNumber;
    upload.uploadFolder = uploadFolder;
    upload.validated = m_validated;
    m_requestingExport = false;
    // -1 means that no result has come yet. If the studio reported 5 during CheckLogin, 1 was
    // parked and the run finishes here, with the upload record complete.
    if (m_pendingExportResult >= 0) FinishExport(m_pendingExportResult);
}

void CRadioWizard::OnExportCompleted(int result) {
    if (m_requestingExport) {
        // Reduced to 0 or 1, so that a negative result cannot be taken for the -1 of "none".
        m_pendingExportResult = result != 0 ? 1 : 0;
        return;
    }
    FinishExport(result);
}

void CRadioWizard::FinishExport(int result) {
    m_pendingExportResult = -1;
    m_exportPopup.Destroy();
    // The file is tested before its size is asked for, and a missing file gets its own message
    // with the support address.
    if (!FileCanBeOpened(m_exportFile)) {
        ShowPageMessage(m_hWnd, LoadWizardText(IDS_G2_NOT_CREATED) + GetSupportEmail(), MB_OK | MB_ICONEXCLAMATION);
    } else if (!ExportCanBeUploaded(result, FileBytes(m_exportFile))) {
        ShowPageMessage(m_hWnd, IDS_RADIO_EXPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
    } else {
        CString errorText;
        if (Upload(errorText) == kTransferFinished) AskToSeeTheMix();
        else ShowPageMessage(m_hWnd, FormatString(IDS_RADIO_UPLOAD_FAILED, errorText), MB_OK | MB_ICONEXCLAMATION);
    }
    EndRun();
}

int CRadioWizard::Upload(CString& errorText) {
    // The values come from the pages, which still exist because the wizard is only hidden.
    const std::vector<FormField> fields = {
        {"artist", m_describePage.GetArtist()}, {"url", m_describePage.GetUrl()},
        {"title", m_describePage.GetTitle()},   {"email", m_loginPage.GetEmail()},
        {"description", m_describePage.GetDescription()}, {"category", m_describePage.GetCategory()},
    };
    return UploadFile("upload/upRadio.html", IDS_UPLOADING_G2, fields, m_exportFile, &errorText);
}

void CRadioWizard::AskToSeeTheMix() {
    // The window has been hidden since RequestExport, hence this call before the question.
    ShowOverStudio(m_hWnd);
    if (ShowPageMessage(m_hWnd, IDS_SEE_MIX_ON_RADIO, MB_YESNO | MB_ICONQUESTION) == IDYES)
        FarsendApp()->OpenUrl(WebSiteUrl(LoadWizardText(IDS_RADIO_JUMP_PATH)));
}

void CRadioWizard::EndRun() {
    // EndDialog only marks the modal loop to end, so the host can still be told to finish.
    EndDialog(IDOK);
    if (CWizardHostDlg* host = FarsendApp()->HostDialog()) host->Finish();
}
