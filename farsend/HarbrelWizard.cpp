#include "farsend/HarbrelWizard.h"

#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HarbrelPages.h"
#include "farsend/HttpFormPost.h"
#include "farsend/HttpTransfer.h"
#include "farsend/RadioRules.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebBrowsers.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardMessages.h"
#include "farsend/Wizards.h"

void RunHarbrelWizard(CWnd* host) { CHarbrelWizard(host).DoModal(); }

// The login step's work, for the e-mail and password typed.
class CHarbrelWizard::LoginRun : public LoginSteps {
public:
    LoginRun(CHarbrelWizard& wizard, const CString& email, const CString& password)
        : m_wizard(wizard), m_email(email), m_password(password) {}

    bool AskToCreateProfile() override {
        return ShowPageMessage(m_wizard.m_hWnd, FormatString(IDS_NOT_IN_SYSTEM, m_email),
                               MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    bool UnregisteredInThisZone() override {
        return PostUserStatus(m_email, m_password, "auth_harbrel").Find("KORVEL_UNREGISTERED_THIS_ZONE") >= 0;
    }
    void PrepareNewProfile() override {
        CPersonalInfoPage& page = m_wizard.m_personalPage;
        page.ResetFields();
        page.SetEmail(m_email);
        page.SetPassword(m_password);
    }
    bool AcceptTerms() override {
        return AcceptServiceTerms(&m_wizard, IDS_HARBREL_SERVICE, IDR_TERMS_HARBREL);
    }
    void OfferPasswordMail() override { ::OfferPasswordMail(m_wizard.m_hWnd, m_email); }
    void GiveSlotsTheLogin() override {
        m_wizard.m_slotPage.SetEmail(m_email);
        m_wizard.m_slotPage.SetPassword(m_password);
    }
    void LoadMixArtist() override { m_wizard.m_mixPage.LoadArtistInfo(m_email); }
    void LoadProfile() override {
        CPersonalInfoPage& page = m_wizard.m_personalPage;
        page.SetEmail(m_email);
        page.SetPassword(m_password);
        page.SetVerify(m_password);
        page.LoadArtistInfo(m_email);
    }
    void ShowPage(HarbrelPage page) override {
        // The login page keeps what the user typed: it is not initialised again.
        if (page == kHarbrelLogin) m_wizard.CWizardFrame::ShowPage(page);
        else m_wizard.GoToPage(page);
    }

private:
    CHarbrelWizard& m_wizard;
    CString m_email, m_password;
};

CHarbrelWizard::CHarbrelWizard(CWnd* host)
    : CWizardFrame(IDD_WIZARD_FRAME, host), m_loginPage(this), m_personalPage(this), m_schemePage(this),
      m_choicePage(this), m_mixPage(this), m_slotPage(this) {
    AddPage(LoadWizardText(IDS_HARBREL_TITLE_LOGIN), &m_loginPage, IDD_LOGIN_PAGE);
    AddPage(LoadWizardText(IDS_TITLE_PERSONAL_INFO), &m_personalPage, IDD_PERSONAL_INFO);
    const UINT tabTitles[] = {IDS_TITLE_CUSTOM_TAB_1, IDS_TITLE_CUSTOM_TAB_2, IDS_TITLE_CUSTOM_TAB_3};
    for (int tab = 0; tab < 3; ++tab) {
        AddPage(LoadWizardText(tabTitles[tab]), &m_tabPages[(size_t)tab], IDD_CUSTOM_TAB);
        m_tabPages[(size_t)tab].SetTabIndex(tab);
    }
    AddPage(LoadWizardText(IDS_TITLE_COLOR_SCHEME), &m_schemePage, IDD_COLOR_SCHEME);
    AddPage(LoadWizardText(IDS_TITLE_PROFILE_UPDATED), &m_choicePage, IDD_NEXT_CHOICE_HARBREL);
    AddPage(LoadWizardText(IDS_TITLE_MIX_INFO), &m_mixPage, IDD_MIX_INFO);
    AddPage(LoadWizardText(IDS_TITLE_CHOOSE_SLOT), &m_slotPage, IDD_SLOTS);
    m_mixPage.SetRemixable(1);
    m_loginPage.LoadSavedLogin();
}

CHarbrelWizard::~CHarbrelWizard() = default;

BOOL CHarbrelWizard::OnInitDialog() { return InitWizard(); }

BOOL CHarbrelWizard::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kFramePassthruId) {
        OnPassthru();
        return TRUE;
    }
    return CWizardFrame::OnCommand(wParam, lParam);
}

void CHarbrelWizard::OnPassthru() {
    for (CCustomTabPage& page : m_tabPages) page.DoDefaultAction();
}

void CHarbrelWizard::OnNext() {
    const int page = GetCurrentPage();
    switch (page) {
    case kHarbrelLogin: OnLoginNext(); return;
    case kHarbrelPersonalInfo: OnPersonalInfoNext(); return;
    case kHarbrelColorScheme:
        SubmitProfileExtras();
        GoToPage(kHarbrelProfileUpdated);
        return;
    case kHarbrelProfileUpdated: OnChoiceNext(); return;
    case kHarbrelMixInfo:
        if (m_mixPage.CheckFields() == 1) GoToPage(kHarbrelSlots);
        return;
    case kHarbrelSlots: OnSlotNext(); return;
    default:
        if (page >= kHarbrelFirstTab && page <= kHarbrelLastTab) GoToPage(page + 1);
        return;
    }
}

void CHarbrelWizard::OnLoginNext() {
    CString email, password;
    if (!m_loginPage.TakeLogin(email, password)) return;
    m_userStatus = m_loginPage.CheckUser();
    m_loginPage.Validate("auth_harbrel");
    LoginRun run(*this, email, password);
    RunLoginSteps(m_userStatus, m_loginPage.GetCreateProfile() != 0, run);
}

void CHarbrelWizard::OnPersonalInfoNext() {
    bool regenerate = false;
    if (!m_personalPage.SubmitProfile(regenerate)) return;
    if (regenerate) RegeneratePage();
    const CString email = m_loginPage.GetEmail();
    m_mixPage.LoadArtistInfo(email);
    LoadProfileExtras();
    m_slotPage.SetEmail(email);
    m_slotPage.SetPassword(m_loginPage.GetPassword());
    GoToPage(kHarbrelFirstTab);
}

void CHarbrelWizard::OnChoiceNext() {
    m_choicePage.UpdateData(TRUE);
    switch (m_choicePage.GetChoice()) {
    case kChoiceUpload: GoToPage(kHarbrelMixInfo); return;
    case kChoiceOpenSite:
        if (OpenProfilePage()) OnCancel();
        return;
    case kChoiceReturn: OnCancel(); return;
    default: return;
    }
}

void CHarbrelWizard::OnSlotNext() {
    if (m_slotPage.PrepareChosenSlot()) StartUpload();
}

BOOL CHarbrelWizard::RegeneratePage() {
    return RegenerateHarbrelPage(m_loginPage.GetEmail(), m_loginPage.GetPassword());
}

int CHarbrelWizard::OpenProfilePage() {
    const CString email = m_loginPage.GetEmail();
    HCURSOR saved = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const CString status = PostUserStatus(email, m_loginPage.GetPassword(), "auth_harbrel");
    ::SetCursor(saved);
    if (status.Find("KORVEL_WAITING") >= 0) {
        ShowPageMessage(m_hWnd, FormatString(IDS_VERIFY_BEFORE_VIEWING, email), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    CloseWebBrowsers();
    ShowWindow(SW_HIDE);
    FarsendApp()->OpenUrl("http://" + GetWebSiteHost() + HarbrelPagePath(email, (long)::GetTickCount()));
    return 1;
}

void CHarbrelWizard::EndWizard() { EndHarbrelWizard(this); }

void CHarbrelWizard::StartUpload() {
    ShowWindow(SW_HIDE);
    m_exportPopup.Show(IDS_EXPORTING_MIX);
    // With no version ticked there is nothing to wait for.
    if (!RequestExports()) FinishUploads();
}

bool CHarbrelWizard::RequestExports() {
    // A studio that went away answers no more requests.
    if (!::IsWindow(FarsendApp()->MainWindow())) return false;
    const HarbrelExport kind = m_exports.Next(m_mixPage.IsPreviewChecked() != 0, m_mixPage.IsRemixableChecked() != 0);
    if (kind == HarbrelExport::kNone) return false;
    RequestExport(kind);
    return true;
}

void CHarbrelWizard::RequestExport(HarbrelExport kind) {
    CWebQuery query(GetUploadHost(), LoadWizardText(IDS_GETUPLOADDIR_PATH));
    query.AddReplyKey("MIXresult::");
    query.Run();
    UploadDescription& upload = FarsendApp()->Upload();
    upload.uploadFolder = query.GetReplyValue("MIXresult::");
    upload.title = m_mixPage.GetTitle();
    upload.artist = m_mixPage.GetArtist();
    upload.description = m_mixPage.GetDescription();
    upload.category = m_mixPage.GetCategory();

    CString& path = kind == HarbrelExport::kPreview ? m_previewPath : m_remixPath;
    path = MakeTempFileName();
    RequestStudioExport(*this, ExportRequestParam(kind, m_mixPage.GetCompressionIndex()), path, upload.artist,
                        upload.title);
}

void CHarbrelWizard::OnExportCompleted(int result) {
    const HarbrelExport kind = m_exports.Complete(result);
    if (kind == HarbrelExport::kNone) return;
    if (kind == HarbrelExport::kPreview) CropFile(m_previewPath, kPreviewBytes);
    if (RequestExports()) return;
    FinishUploads();
}

bool CHarbrelWizard::OfferUpdateForPreview() {
    CFarsendApp* app = FarsendApp();
    if (ShowPageMessage(m_hWnd, FormatString(IDS_PREVIEW_EXPORT_FAILED, app->ProductName()),
                        MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return false;
    app->OpenUrl(app->AppUpdateUrl());
    m_exportPopup.Destroy();
    EndWizard();
    return true;
}

int CHarbrelWizard::UploadExport(HarbrelExport kind) {
    const bool preview = kind == HarbrelExport::kPreview;
    const CString& path = preview ? m_previewPath : m_remixPath;
    if (path.IsEmpty() || !ExportCanBeUploaded(m_exports.Result(kind), FileBytes(path))) return 0;
    CString slot;
    slot.Format("%d", m_slotPage.GetSelectedSlot());
    const std::vector<FormField> fields = {
        {"email", m_loginPage.GetEmail()}, {"password", m_loginPage.GetPassword()},
        {"artist", m_mixPage.GetArtist()}, {"title", m_mixPage.GetTitle()},
        {"description", m_mixPage.GetDescription()}, {"slot", slot},
        {"category", m_mixPage.GetCategory()},
    };
    const int result = UploadFile(preview ? "upload/upFlat.html" : "upload/upRMF.html",
                                  preview ? IDS_UPLOADING_G2 : IDS_UPLOADING_REMIXABLE, fields, path);
    if (result == kTransferFinished) return 1;
    if (result == kTransferCancelled) ShowPageMessage(m_hWnd, IDS_UPLOAD_INCOMPLETE, MB_OK | MB_ICONINFORMATION);
    else ShowPageMessage(m_hWnd, IDS_CONNECTION_BROKEN, MB_OK | MB_ICONEXCLAMATION);
    return -1;
}

void CHarbrelWizard::FinishUploads() {
    m_exportPopup.Hide();
    bool failureTold = false;
    if (m_mixPage.IsPreviewChecked() &&
        !ExportCanBeUploaded(m_exports.Result(HarbrelExport::kPreview), FileBytes(m_previewPath))) {
        if (OfferUpdateForPreview()) return;
        failureTold = true;
    }
    int sent = 0, failed = 0;
    for (HarbrelExport kind : {HarbrelExport::kPreview, HarbrelExport::kRemixable}) {
        const int outcome = UploadExport(kind);
        sent += outcome > 0;
        failed += outcome < 0;
    }
    const UploadEnding ending = EndingAfterUploads(sent, failed, failureTold);
    if (ending != UploadEnding::kGenerateAndAsk) {
        if (ending == UploadEnding::kTellNothingSent)
            ShowPageMessage(m_hWnd, IDS_HARBREL_NOTHING_SENT, MB_OK | MB_ICONEXCLAMATION);
        m_exportPopup.Destroy();
        EndWizard();
        return;
    }
    m_exportPopup.Show(IDS_GENERATING_PAGE);
    HCURSOR saved = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    CHttpFormPost generate(GetUploadHost(), "cgi-bin/gen_mykelt_data.pl");
    generate.AddField("email", m_loginPage.GetEmail());
    generate.Send();
    ::SetCursor(saved);
    m_exportPopup.Destroy();
    ShowOverStudio(m_hWnd);
    if (ShowPageMessage(m_hWnd, IDS_VIEW_HARBREL_PAGE, MB_YESNO | MB_ICONQUESTION) == IDYES) OpenProfilePage();
    EndWizard();
}
