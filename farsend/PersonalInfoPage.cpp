/*
 * Keeps the user's profile in members and shows it on a dialog page. The controls are read through
 * ReadControls and written through ShowFields. The country and state boxes are filled from fixed
 * tables and take part in the reading only, so OnInitDialog and LoadArtistInfo select their
 * entries separately. The picture fields are not part of the exchange: OnBrowse, OnClear,
 * LoadArtistInfo and SetPictureUploaded change them, and UpdatePictureControls shows them.
 */
#include "farsend/PersonalInfoPage.h"

#include "common/PathNames.h"
#include "farsend/ArtistInfo.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HarbrelPages.h"
#include "farsend/HttpFormPost.h"
#include "farsend/ProfileLists.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardFrame.h"
#include "mfc/BoxSeam.h"

#include <commdlg.h>

namespace {

// The selected entry's text, or empty.
CString SelectedText(CComboBox& box) {
    const int selection = box.GetCurSel();
    return selection >= 0 ? box.GetLBText(selection) : CString();
}

template <size_t N>
void FillList(CComboBox& box, const std::array<const char*, N>& entries, int defaultEntry, const CString& stored) {
    box.ResetContent();
    // CB_INSERTSTRING puts each entry at its table position even in a sorting box, so defaultEntry
    // means the same entry in both.
    for (size_t i = 0; i < N; ++i) box.SendMessage(CB_INSERTSTRING, (WPARAM)i, (LPARAM)entries[i]);
    box.SetCurSel(defaultEntry);
    CWizardFrame::SelectComboString(box, stored);
}

}  // namespace

CPersonalInfoPage::CPersonalInfoPage(CWnd* parent) : CDialog(IDD_PERSONAL_INFO, parent) { ResetFields(); }

void CPersonalInfoPage::ResetFields() {
    for (CString* field : {&m_city, &m_artistName, &m_country, &m_state, &m_password, &m_verify, &m_email,
                           &m_pictureName, &m_picturePath})
        field->Empty();
    m_pictureChosen = false;
}

void CPersonalInfoPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kProfileStateId, m_stateBox);
    DDX_Control(pDX, kProfileCountryId, m_countryBox);
    DDX_Text(pDX, kProfileCityId, m_city);
    DDX_Text(pDX, kProfileArtistId, m_artistName);
    // Only a save touches these two; on a load the members keep their texts, even while the lists
    // are still empty.
    if (pDX->m_bSaveAndValidate) {
        m_country = SelectedText(m_countryBox);
        m_state = SelectedText(m_stateBox);
    }
    DDX_Text(pDX, kProfilePasswordId, m_password);
    DDX_Text(pDX, kProfileVerifyId, m_verify);
    DDX_Text(pDX, kProfileEmailId, m_email);
}

void CPersonalInfoPage::ShowFields() {
    if (!m_hWnd) return;
    UpdateData(FALSE);
    UpdatePictureControls();
}

BOOL CPersonalInfoPage::OnInitDialog() {
    CDialog::OnInitDialog();
    RECT state{};
    // The not-applicable label is laid exactly over the state box, so either can fill the same
    // place. The rectangle is mapped as two points, from screen to client coordinates.
    m_stateBox.GetWindowRect(&state);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&state, 2);
    ::SetWindowPos(GetDlgItem(kProfileNotApplicableId), nullptr, state.left, state.top, state.right - state.left,
                   state.bottom - state.top, SWP_NOZORDER);
    if (CWizardFrame* frame = PageFrame(*this)) SetNextButtonNormal(frame);
    // Both lists must be filled before OnCountryChanged, whose read takes country and state from
    // the selections; from empty boxes it would blank both members.
    FillList(m_countryBox, kProfileCountries, kDefaultCountry, m_country);
    FillList(m_stateBox, kProfileStates, kDefaultState, m_state);
    ShowFields();
    OnCountryChanged();
    ::SetFocus(GetDlgItem(m_verify.IsEmpty() ? kProfileVerifyId : kProfilePasswordId));
    // FALSE tells the dialog manager that the focus has been set here.
    return FALSE;
}

void CPersonalInfoPage::OnCountryChanged() {
    // CBN_SELCHANGE arrives with the new selection in place, so this read gets the new country.
    ReadControls();
    const bool usa = m_country == "USA";
    ::ShowWindow(GetDlgItem(kProfileStateId), usa ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(kProfileNotApplicableId), usa ? SW_HIDE : SW_SHOW);
}

void CPersonalInfoPage::UpdatePictureControls() {
    ::EnableWindow(GetDlgItem(kProfileClearId), !m_pictureName.IsEmpty());
    // The default text is only for display; m_pictureName stays empty, which keeps the Clear
    // button disabled.
    CString shown = m_pictureName;
    if (shown.IsEmpty()) shown.LoadString(IDS_DEFAULT_PICTURE);
    SetDlgItemText(kProfilePictureId, shown);
}

void CPersonalInfoPage::SetLower(CString& field, const CString& text) {
    field = text;
    field.MakeLower();
    ShowFields();
}

void CPersonalInfoPage::SetEmail(const CString& email) { SetLower(m_email, email); }
void CPersonalInfoPage::SetPassword(const CString& password) { SetLower(m_password, password); }
void CPersonalInfoPage::SetVerify(const CString& verify) { SetLower(m_verify, verify); }

void CPersonalInfoPage::LoadArtistInfo(const CString& email) {
    CWebQuery query(GetUploadHost(), "/upload/getartistinfo.html?");
    query.AddParam("email", email);
    for (const char* key : kArtistInfoKeys) query.AddReplyKey(key);
    query.Run();
    if (const auto profile = ReadArtistProfile(query.GetReply())) {
        m_artistName = profile->artist;
        m_city = profile->city;
        m_country = profile->country;
        m_state = profile->state;
        // An empty picture name keeps the former one. m_pictureChosen stays untouched, since the
        // stored picture is no local file to send.
        if (!profile->pictureName.IsEmpty()) m_pictureName.Format(IDS_STORED_PICTURE, profile->pictureName.GetString());
    }
    if (m_hWnd) {
        ShowFields();
        CWizardFrame::SelectComboString(m_countryBox, m_country);
        CWizardFrame::SelectComboString(m_stateBox, m_state);
    }
}

bool CPersonalInfoPage::ClearPicture() {
    HCURSOR saved = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    CHttpFormPost post(GetUploadHost(), "upload/clearmyharbrelpicture.html");
    post.AddField("email", m_email);
    post.AddField("password", m_password);
    post.Send();
    // The new page is asked for only after the service has confirmed the removal, so false covers
    // a missing confirmation as well as a failed regeneration.
    const bool removed =
        post.GetReply().Find("MYHARBREL_PICTURE_REMOVED") >= 0 && RegenerateHarbrelPage(m_email, m_password);
    ::SetCursor(saved);
    return removed;
}

void CPersonalInfoPage::OnClear() {
    // The fields change only after success; a failure leaves the name, path and flag as they were.
    if (!ClearPicture()) {
        ShowWizardMessage(IDS_PICTURE_NOT_CLEARED, MB_ICONEXCLAMATION);
        return;
    }
    m_pictureName.Empty();
    m_picturePath.Empty();
    m_pictureChosen = false;
    UpdatePictureControls();
    ShowWizardMessage(IDS_PICTURE_CLEARED, MB_ICONINFORMATION);
}

void CPersonalInfoPage::OnBrowse() {
    // ShowFields below writes the edits back from the members, so what was typed must be stored
    // there first.
    ReadControls();
    CString filter;
    filter.LoadString(IDS_PICTURE_FILTER);
    // The file dialog takes its filter as null-separated strings, so the bars of the resource text
    // become nulls.
    filter.Replace('|', '\0');
    char path[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = filter.GetString();
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // Zero means cancelled or failed, and the former picture stays.
    if (!::GetOpenFileNameA(&dialog)) return;
    m_picturePath = path;
    m_pictureName = GetPathFileName(m_picturePath);
    ShowFields();
    // Marks a local file still to be sent; SetPictureUploaded and OnClear take the mark away.
    m_pictureChosen = true;
}

void CPersonalInfoPage::SetPictureUploaded(const CString& shownName) {
    m_pictureName = shownName;
    m_pictureChosen = false;
    if (m_hWnd) UpdatePictureControls();
}

BOOL CPersonalInfoPage::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case kProfileBrowseId: OnBrowse(); return TRUE;
    case kProfileClearId: OnClear(); return TRUE;
    case kProfileCountryId:
        if (HIWORD(wParam) == CBN_SELCHANGE) OnCountryChanged();
        return TRUE;
    default: return FALSE;
    }
}

CString CPersonalInfoPage::GetArtistName() { ReadControls(); return m_artistName; }
CString CPersonalInfoPage::GetCity() { ReadControls(); return m_city; }
CString CPersonalInfoPage::GetCountry() { ReadControls(); return m_country; }
CString CPersonalInfoPage::GetState() { ReadControls(); return m_state; }
CString CPersonalInfoPage::GetPicturePath() { ReadControls(); return m_picturePath; }
CString CPersonalInfoPage::GetPassword() { ReadControls(); return m_password; }
CString CPersonalInfoPage::GetVerify() { ReadControls(); return m_verify; }
CString CPersonalInfoPage::GetPictureName() { ReadControls(); return m_pictureName; }
