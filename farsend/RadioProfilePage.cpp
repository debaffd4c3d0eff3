/*
 * Keeps five edit fields and five members in step and turns them into a form post. Getters first
 * read the controls into the members, while setters change one member and write all five back.
 * CheckPasswords and Submit start from a fresh read as well, so they judge what is on screen.
 */
#include "farsend/RadioProfilePage.h"

#include "farsend/ArtistQuery.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HttpFormPost.h"
#include "farsend/RadioRules.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WizardFrame.h"
#include "farsend/WizardMessages.h"

namespace {

// Works on its own copy, since the setters receive const text.
CString Lower(CString text) {
    text.MakeLower();
    return text;
}

}  // namespace

CRadioProfilePage::CRadioProfilePage(CWizardFrame* frame) : CDialog(IDD_RADIO_PROFILE_PAGE, frame), m_frame(frame) {}

// Runs in both directions: UpdateData(TRUE) fills the members from the controls, UpdateData(FALSE)
// the controls from the members. All five fields move together.
void CRadioProfilePage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kProfileEmailId, m_email);
    DDX_Text(pDX, kProfilePasswordId, m_password);
    DDX_Text(pDX, kProfileVerifyId, m_verify);
    DDX_Text(pDX, kProfileArtistId, m_artistName);
    DDX_Text(pDX, kProfileUrlId, m_artistUrl);
}

void CRadioProfilePage::SetEmail(const CString& text) {
    m_email = Lower(text);
    UpdateData(FALSE);
}

void CRadioProfilePage::SetPassword(const CString& text) {
    m_password = Lower(text);
    UpdateData(FALSE);
}

void CRadioProfilePage::SetVerify(const CString& text) {
    m_verify = Lower(text);
    UpdateData(FALSE);
}

// Lower-cases the members only; the controls show the typed case until the next UpdateData(FALSE).
void CRadioProfilePage::ReadFields() {
    UpdateData(TRUE);
    m_email.MakeLower();
    m_password.MakeLower();
    m_verify.MakeLower();
}

CString CRadioProfilePage::GetEmail() {
    ReadFields();
    return m_email;
}

CString CRadioProfilePage::GetPassword() {
    ReadFields();
    return m_password;
}

CString CRadioProfilePage::GetArtistName() {
    ReadFields();
    return m_artistName;
}

CString CRadioProfilePage::GetArtistUrl() {
    ReadFields();
    StripHttpPrefix();
    return m_artistUrl;
}

// The :: picks the rule in RadioRules, as the plain name would find this member. The cut address
// goes back to the control, or the next ReadFields would bring the prefix back and show the box
// again.
void CRadioProfilePage::StripHttpPrefix() {
    if (!::StripHttpPrefix(m_artistUrl)) return;
    UpdateData(FALSE);
    ShowPageMessage(m_hWnd, m_artistUrl, MB_OK);
}

// Returns FALSE so that the dialog manager leaves the focus alone. CheckPasswords calls this again
// to return the user to the verify field.
BOOL CRadioProfilePage::OnInitDialog() {
    CDialog::OnInitDialog();
    SelectEditText(this, kProfileVerifyId);
    if (m_frame) m_frame->SetNextButtonUploadWide();
    return FALSE;
}

void CRadioProfilePage::LoadProfile(const CString& email) {
    QueryArtistInfo(email, m_artistName, m_artistUrl);
    UpdateData(FALSE);
}

int CRadioProfilePage::CheckPasswords() {
    ReadFields();
    UINT problem = 0;
    // Both texts are lower-cased by now, so "Abc1" and "aBC1" match. A mismatch is reported ahead
    // of an invalid password.
    if (m_password != m_verify) problem = IDS_PASSWORDS_DIFFER;
    else if (!CFarsendApp::IsValidPassword(m_password)) problem = IDS_INVALID_PASSWORD;
    if (!problem) return 1;
    ShowPageMessage(m_hWnd, problem);
    m_verify.Empty();
    OnInitDialog();
    UpdateData(FALSE);
    return 0;
}

int CRadioProfilePage::Submit() {
    ReadFields();
    if (m_artistName.IsEmpty() || m_password.IsEmpty() || m_verify.IsEmpty()) {
        ShowPageMessage(m_hWnd, IDS_FORM_INCOMPLETE);
        // With only the artist name missing, the focus stays where it is.
        if (m_password.IsEmpty()) ::SetFocus(GetDlgItem(kProfilePasswordId));
        else if (m_verify.IsEmpty()) ::SetFocus(GetDlgItem(kProfileVerifyId));
        return 0;
    }
    if (!CheckPasswords()) return 0;
    CString path;
    path.LoadString(IDS_NEWUSER_PATH);
    CHttpFormPost post(GetUploadHost(), path);
    post.AddField("password", m_password);
    post.AddField("email", m_email);
    post.AddField("artist_name", m_artistName);
    post.AddField("id_page", "radio");
    post.Send();
    return 1;
}
