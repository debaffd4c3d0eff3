/*
 * Collects the artist, title, category, description and URL the user gives for a mix. Text passes
 * between the edit boxes and the member strings through DoDataExchange: the text getters and
 * Validate pull from the controls first, while the setters change a member and push the members
 * out. The category list is filled by the frame, and its selection is read straight from the combo
 * box.
 */
#include "farsend/DescribeMixPage.h"

#include "farsend/ArtistQuery.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/WizardFrame.h"
#include "farsend/WizardMessages.h"

CDescribeMixPage::CDescribeMixPage(CWizardFrame* frame) : CDialog(IDD_DESCRIBE_MIX_PAGE, frame), m_frame(frame) {
    if (const CFarsendApp* app = FarsendApp()) m_title = app->MixName();
}

void CDescribeMixPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kDescribeCategoryId, m_category);
    DDX_Text(pDX, kDescribeTextId, m_description);
    DDX_Text(pDX, kDescribeArtistId, m_artist);
    DDX_Text(pDX, kDescribeUrlId, m_url);
    DDX_Text(pDX, kDescribeTitleId, m_title);
}

BOOL CDescribeMixPage::OnInitDialog() {
    CDialog::OnInitDialog();
    // The list is asked for once the page is shown, and kept.
    if (!m_categoriesLoaded && m_frame && IsWindowVisible() && m_frame->LoadCategories(m_category)) {
        // Set only after a successful load, so a hidden page or a failed request leaves the next
        // initialisation free to ask again.
        m_categoriesLoaded = true;
        m_category.SetCurSel(0);
    }
    SelectEditText(this, kDescribeTextId);
    SetNextButtonUpload(m_frame);
    SetUrl(m_url);
    return TRUE;
}

CString CDescribeMixPage::GetArtist() {
    UpdateData(TRUE);
    return m_artist;
}

CString CDescribeMixPage::GetTitle() {
    UpdateData(TRUE);
    return m_title;
}

CString CDescribeMixPage::GetDescription() {
    UpdateData(TRUE);
    return m_description;
}

CString CDescribeMixPage::GetCategory() {
    const int selected = m_category.GetCurSel();
    return selected < 0 ? CString() : m_category.GetLBText(selected);
}

void CDescribeMixPage::SetArtist(const CString& text) {
    m_artist = text;
    UpdateData(FALSE);
}

void CDescribeMixPage::SetUrl(const CString& text) {
    m_url = text;
    if (m_url.IsEmpty()) m_url.LoadString(IDS_NO_ARTIST_URL);
    UpdateData(FALSE);
}

CString CDescribeMixPage::GetUrl() {
    UpdateData(TRUE);
    CString placeholder;
    placeholder.LoadString(IDS_NO_ARTIST_URL);
    // Compared with the same string resource that SetUrl loads, so the placeholder is not returned
    // as an address.
    return m_url == placeholder ? CString() : m_url;
}

void CDescribeMixPage::FocusField(int controlId) {
    SelectEditText(this, controlId);
}

int CDescribeMixPage::Validate() {
    UpdateData(TRUE);
    const bool noArtist = m_artist.IsEmpty(), noTitle = m_title.IsEmpty();
    if (!noArtist && !noTitle) return 1;
    ShowPageMessage(m_hWnd, noArtist && noTitle ? IDS_FILL_ARTIST_AND_TITLE : noArtist ? IDS_FILL_ARTIST : IDS_FILL_TITLE);
    // With both fields empty the focus goes to the artist.
    FocusField(noArtist ? kDescribeArtistId : kDescribeTitleId);
    return 0;
}

void CDescribeMixPage::LoadArtistInfo(const CString& email) {
    QueryArtistInfo(email, m_artist, m_url);
    // Before the window exists only the members are filled; the SetUrl call in OnInitDialog writes
    // them to the controls later.
    if (m_hWnd) UpdateData(FALSE);
}
