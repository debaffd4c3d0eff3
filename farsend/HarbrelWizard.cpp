/*
 * Runs the personal-page wizard as a modal dialog. Next is dispatched on the current page: the
 * login leads to the profile or straight to the mix, the profile goes through the tabs and the
 * colour scheme to a choice page, and the mix leads through the slot page to the upload. The login
 * decisions come from RunLoginSteps, which calls back through LoginRun. Pages hold what the user
 * typed, and the wizard reads the login back from the login page whenever a request needs it.
 */
#include "farsend/HarbrelWizard.h"

#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HarbrelPages.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebBrowsers.h"
#include "farsend/WizardMessages.h"
#include "farsend/Wizards.h"

void RunHarbrelWizard(CWnd* host) { CHarbrelWizard(host).DoModal(); }

// The login step's work, for the e-mail and password typed.
class CHarbrelWizard::LoginRun : public LoginSteps {
public:
    // Holds a reference to the wizard, so it must not outlive it; OnLoginNext keeps it on the
    // stack for one run.
    LoginRun(CHarbrelWizard& wizard, const CString& email, const CString& password)
        : m_wizard(wizard), m_email(email), m_password(password) {}

    bool AskToCreateProfile() override {
        return ShowPageMessage(m_wizard.m_hWnd, FormatString(IDS_NOT_IN_SYSTEM, m_email),
                               MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    bool UnregisteredInThisZone() override {
        return PostUserStatus(m_email, m_password, "auth_harbrel").Find("KORVEL_UNREGISTERED_THIS_ZONE") >= 0;
    }
    // Old entries are cleared before the login is filled in; the other order would lose it. Unlike
    // LoadProfile, this does not fill the repeated password.
    void PrepareNewProfile() override {
        CPersonalInfoPage& page = m_wizard.m_personalPage;
        page.ResetFields();
        page.SetEmail(m_email);
        page.SetPassword(m_password);
    }
    bool AcceptTerms() override {
        return AcceptServiceTerms(&m_wizard, IDS_HARBREL_SERVICE, IDR_TERMS_HARBREL);
    }
    // The leading :: picks the free function, which this method's name hides.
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
        // The repeated password is filled too, so that SubmitProfile's comparison passes when the
        // user leaves both alone.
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

// The pages must be added in the order of HarbrelPage, because OnNext and GoToPage use those
// values as page indexes. The three tabs take 2 to 4, which puts the colour scheme at 5.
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

CHarbrelWizard::~CHarbrelWizard() {
    // The studio's exports are copies made for this run only.
    for (const CString* path : {&m_previewPath, &m_remixPath})
        if (!path->IsEmpty()) DeleteFileForce(*path);
}

BOOL CHarbrelWizard::OnInitDialog() { return InitWizard(); }

BOOL CHarbrelWizard::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kFramePassthruId) {
        OnPassthru();
        return TRUE;
    }
    return CWizardFrame::OnCommand(wParam, lParam);
}

void CHarbrelWizard::OnPassthru() {
    // The command goes to the three tab pages, whichever page is showing.
    for (CCustomTabPage& page : m_tabPages) page.DoDefaultAction();
}

// The cases with checks stay on the page when these fail; the handlers they call move the wizard
// on themselves.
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
        // Tab pages have nothing to check: 2 leads to 3, 3 to 4, and 4 to the colour scheme at 5.
        if (page >= kHarbrelFirstTab && page <= kHarbrelLastTab) GoToPage(page + 1);
        return;
    }
}

void CHarbrelWizard::OnLoginNext() {
    CString email, password;
    if (!m_loginPage.TakeLogin(email, password)) return;
    // Has to come first: it sets m_userStatus, which RunLoginSteps decides by.
    CheckUserStatus();
    LoginRun run(*this, email, password);
    RunLoginSteps(m_userStatus, m_loginPage.GetCreateProfile() != 0, run);
}

void CHarbrelWizard::CheckUserStatus() {
    m_userStatus = m_loginPage.CheckUser();
    // Shows the service's word on the account; the wizard goes on either way.
    m_loginPage.Validate("auth_harbrel");
}

// Stays on the page when SubmitProfile refuses. Otherwise the mix, tab, scheme and slot pages are
// filled before the first tab is shown, so the user meets them with the service's data in place.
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
    // Moves the radio choice from the controls into the page before it is read.
    m_choicePage.UpdateData(TRUE);
    switch (m_choicePage.GetChoice()) {
    case kChoiceUpload: GoToPage(kHarbrelMixInfo); return;
    case kChoiceOpenSite:
        // When the page is not opened yet, the wizard stays on the choice page.
        if (OpenProfilePage()) OnCancel();
        return;
    case kChoiceReturn: OnCancel(); return;
    default: return;
    }
}

void CHarbrelWizard::OnSlotNext() {
    // A slot that is not ready leaves the wizard where it is; otherwise the upload takes over and
    // ends the wizard itself.
    if (m_slotPage.PrepareChosenSlot()) StartUpload();
}

BOOL CHarbrelWizard::RegeneratePage() {
    return RegenerateHarbrelPage(m_loginPage.GetEmail(), m_loginPage.GetPassword());
}

// Returns 1 after opening the page and 0 when the account still waits for verification. With 1 the
// wizard is left hidden, so the caller has to end it, as OnChoiceNext and FinishUploads do.
int CHarbrelWizard::OpenProfilePage() {
    const CString email = m_loginPage.GetEmail();
    HCURSOR saved = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // The status is asked again here, since the user may have confirmed the account after logging
    // in.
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
