/*
 * Holds the e-mail, password and profile box of the login page and asks the service about the
 * account. The members and the controls are two copies joined by UpdateData: the getters pull the
 * fields in and lower-case them, while the setters and ShowPrompt push the members out. TakeLogin
 * saves the login when Next is pressed, and CheckUser and Validate each read the fields anew
 * before sending a query. The derived page changes the prompt and switches off the password
 * handling on typing.
 */
#include "farsend/LoginPage.h"

#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/RadioRules.h"
#include "farsend/ServiceHosts.h"
#include "farsend/Settings.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardFrame.h"
#include "farsend/WizardMessages.h"

CLoginPage::CLoginPage(CWizardFrame* frame) : CDialog(IDD_LOGIN_PAGE, frame), m_frame(frame) {}

void CLoginPage::SetLogin(const CString& email, const CString& password) {
    m_email = email;
    m_password = password;
    // Without a window the members simply wait; the data exchange in CDialog::OnInitDialog fills
    // the fields when the page is created.
    if (m_hWnd) UpdateData(FALSE);
}

void CLoginPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kLoginEmailId, m_email);
    DDX_Text(pDX, kLoginPasswordId, m_password);
    DDX_Check(pDX, kLoginCreateProfileId, m_createProfile);
    DDX_Text(pDX, kLoginPromptId, m_prompt);
}

void CLoginPage::LoadSavedLogin() { SetLogin(ReadSetting("Korvel Online", "User", "Email", ""), ReadStoredPassword()); }

bool CLoginPage::TakeLogin(CString& email, CString& password) {
    email = GetEmail();
    password = GetPassword();
    if (email.IsEmpty() || password.IsEmpty()) {
        ShowPageMessage(m_frame ? m_frame->m_hWnd : m_hWnd, IDS_FILL_EMAIL_AND_PASSWORD);
        return false;
    }
    // What is saved is the lower-cased form from the getters, which is also what the queries send.
    WriteSetting("Korvel Online", "User", "Email", email);
    WriteStoredPassword(password);
    return true;
}

CString CLoginPage::GetEmail() {
    UpdateData(TRUE);
    // Lower-cases the member, not the field; the user sees the change at the next
    // UpdateData(FALSE).
    m_email.MakeLower();
    return m_email;
}

CString CLoginPage::GetPassword() {
    UpdateData(TRUE);
    m_password.MakeLower();
    return m_password;
}

int CLoginPage::GetCreateProfile() {
    UpdateData(TRUE);
    return m_createProfile;
}

void CLoginPage::SetCreateProfile(int state) {
    m_createProfile = state;
    // Writes every exchanged member back, not just the box, so text typed since the last read is
    // replaced by the stored values.
    UpdateData(FALSE);
}

UINT CLoginPage::PromptId() const { return IDS_RADIO_LOGIN_PROMPT; }

void CLoginPage::ShowPrompt() {
    m_prompt.LoadString(PromptId());
    UpdateData(FALSE);
}

BOOL CLoginPage::OnInitDialog() {
    CDialog::OnInitDialog();
    SelectEditText(this, kLoginEmailId);
    ShowPrompt();
    SetNextButtonNormal(m_frame);
    // FALSE tells the dialog manager that the focus has already been placed; TRUE would let it
    // choose the first control.
    return FALSE;
}

BOOL CHarbrelLoginPage::OnInitDialog() {
    // Calls CDialog directly and repeats the steps of CLoginPage::OnInitDialog, so a change made
    // there does not reach this page.
    CDialog::OnInitDialog();
    SelectEditText(this, kLoginEmailId);
    SetNextButtonNormal(m_frame);
    ShowPrompt();
    return FALSE;
}

UINT CHarbrelLoginPage::PromptId() const { return IDS_HARBREL_LOGIN_PROMPT; }

BOOL CLoginPage::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == kLoginEmailId && HIWORD(wParam) == EN_CHANGE && RestoresPassword()) {
        OnChangeEmail();
        return TRUE;
    }
    return FALSE;
}

void CLoginPage::OnChangeEmail() {
    // Reads the control directly, because UpdateData(TRUE) would overwrite m_email, the address to
    // compare with. Adding a letter to that address empties the password field, and removing the
    // letter brings the password back from m_password. The comparison uses the address last set or
    // read by a getter, which is lower-cased by the getter, so typing it in capitals does not
    // match.
    char typed[1024] = {};
    ::GetDlgItemTextA(m_hWnd, kLoginEmailId, typed, sizeof typed);
    SetDlgItemText(kLoginPasswordId, m_email == typed ? (const char*)m_password : "");
}

int CLoginPage::CheckUser() {
    const CString email = GetEmail();
    const CString password = GetPassword();
    if (email.IsEmpty() || password.IsEmpty()) return kUserRefused;
    CString path;
    path.LoadString(IDS_ISUSER_PATH);
    CWebQuery query(GetUploadHost(), path);
    query.AddParam("password", password);
    query.AddParam("email", email);
    query.AddReplyKey("MIXresult::");
    const bool ok = query.Run() != 0;
    // Both the outcome of the query and the reply value are passed on, so a failed query is mapped
    // to a status here as well.
    return UserStatusFromReply(ok, query.GetReplyValue("MIXresult::"));
}

int CLoginPage::Validate(const char* authTag) {
    const CString email = GetEmail();
    const CString password = GetPassword();
    if (email.IsEmpty() || password.IsEmpty()) return 1;
    CString path;
    path.LoadString(IDS_VALIDATE_PATH);
    CWebQuery query(GetUploadHost(), path);
    query.AddParam("password", password);
    query.AddParam("email", email);
    query.AddParam("auth_tag", authTag);
    query.AddReplyKey("MIXresult::");
    // A failed query returns before the message box, so the user sees a message from here just
    // when the service was reached.
    if (!query.Run()) return 0;
    const CString value = query.GetReplyValue("MIXresult::");
    ShowPageMessage(m_hWnd, value, MB_OK);
    return ValidatedFromReply(true, value);
}
