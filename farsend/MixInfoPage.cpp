/*
 * Runs the dialog page where the user describes a mix, and hands its values to the rest of the
 * wizard. DoDataExchange ties the controls to the members; the getters and CheckFields first pull
 * the controls through ReadControls, so they see what is on screen. Before the window exists that
 * pull does nothing and the members answer as last set. LoadArtistInfo also works the other way:
 * after asking the service for the artist it writes the members back to the controls.
 */
#include "farsend/MixInfoPage.h"

#include "farsend/ArtistInfo.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HarbrelPages.h"
#include "farsend/MixInfoCheck.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardFrame.h"

namespace {

const char* const kCompressions[] = {"No Compression", "MPEG_128", "MPEG_80", "MPEG_56", "MPEG_32"};
// Entry 3 of kCompressions, counted from 0, is MPEG_56.
constexpr int kDefaultCompression = 3;

}  // namespace

CMixInfoPage::CMixInfoPage(CWnd* parent) : CDialog(IDD_MIX_INFO, parent) {
    CFarsendApp* app = FarsendApp();
    // With no application object or no performance the preview starts unticked; OnInitDialog also
    // disables its box then.
    m_preview = app ? app->HasPerformance() : 0;
    if (app) m_title = app->MixName();
}

void CMixInfoPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kMixCompressionId, m_compression);
    DDX_Control(pDX, kMixDescriptionId, m_descriptionEdit);
    DDX_Control(pDX, kMixCategoryId, m_categories);
    DDX_Check(pDX, kMixPreviewBoxId, m_preview);
    DDX_Check(pDX, kMixRemixableBoxId, m_remixable);
    DDX_Text(pDX, kMixArtistEditId, m_artist);
    DDX_CBIndex(pDX, kMixCategoryId, m_categoryIndex);
    DDX_Text(pDX, kMixTitleEditId, m_title);
    DDX_Text(pDX, kMixDescriptionId, m_description);
    DDX_CBIndex(pDX, kMixCompressionId, m_compressionIndex);
}

BOOL CMixInfoPage::OnInitDialog() {
    CDialog::OnInitDialog();
    CWizardFrame* frame = PageFrame(*this);
    if (frame) frame->LoadCategories(m_categories);
    // The exchange in the base call ran before the lists were filled, so the selections are made
    // here by hand. The index members catch up at the next ReadControls.
    m_categories.SetCurSel(0);
    SelectEditText(this, kMixDescriptionId);
    if (frame) SetNextButtonNormal(frame);
    m_compression.ResetContent();
    for (const char* name : kCompressions) m_compression.AddString(name);
    m_compression.SetCurSel(kDefaultCompression);
    CFarsendApp* app = FarsendApp();
    if (!app || !app->HasPerformance()) {
        ::EnableWindow(GetDlgItem(kMixPreviewBoxId), FALSE);
        CString text;
        text.LoadString(IDS_PREVIEW_NEEDS_PERFORMANCE);
        SetDlgItemText(kMixPreviewBoxId, text);
    }
    return TRUE;
}

int CMixInfoPage::CheckFields() {
    ReadControls();
    const MixInfoProblem problem = CheckMixInfo(m_artist, m_title, m_preview != 0, m_remixable != 0);
    if (!problem.messageId) return 1;
    ShowWizardMessage(problem.messageId, 0);
    // A missing version comes with focus id 0, so only the message appears and the focus is not
    // moved.
    if (problem.focusId) SelectEditText(this, problem.focusId);
    return 0;
}

void CMixInfoPage::LoadArtistInfo(const CString& email) {
    // What the user typed since the last reading is put back with the rest.
    ReadControls();
    CWebQuery query(GetUploadHost(), "/upload/getartistinfo.html?");
    query.AddParam("email", email);
    query.AddReplyKey("MIXuser::");
    query.AddReplyKey("MIXurl::");
    query.Run();
    if (const auto artist = ReadArtistName(query.GetReply())) m_artist = *artist;
    if (m_hWnd) UpdateData(FALSE);
}

void CMixInfoPage::OnCancel() {
    if (CWizardFrame* frame = PageFrame(*this)) frame->EndDialog(IDCANCEL);
}

CString CMixInfoPage::GetArtist() {
    ReadControls();
    return m_artist;
}

CString CMixInfoPage::GetTitle() {
    ReadControls();
    return m_title;
}

CString CMixInfoPage::GetDescription() {
    ReadControls();
    return m_description;
}

CString CMixInfoPage::GetCategory() {
    ReadControls();
    // Without a window there is no list to ask, so the category is empty.
    return m_categories.GetSafeHwnd() ? m_categories.GetLBText(m_categories.GetCurSel()) : CString();
}

int CMixInfoPage::IsPreviewChecked() {
    ReadControls();
    return m_preview ? 1 : 0;
}

int CMixInfoPage::IsRemixableChecked() {
    ReadControls();
    return m_remixable ? 1 : 0;
}

int CMixInfoPage::GetCompressionIndex() {
    ReadControls();
    return m_compressionIndex;
}
