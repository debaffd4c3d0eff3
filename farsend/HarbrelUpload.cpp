// The end of the personal-page wizard: the studio asked for the preview and
// the remixable version one at a time, what it wrote uploaded into the
// chosen slot, the page generated and offered to the user.
#include "farsend/FarsendApp.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/HarbrelWizard.h"
#include "farsend/HttpFormPost.h"
#include "farsend/HttpTransfer.h"
#include "farsend/RadioRules.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardMessages.h"

// Hides the wizard and starts the chain of exports. From here OnExportCompleted carries it on, one
// export at a time, until RequestExports has nothing more to ask for and FinishUploads runs.
void CHarbrelWizard::StartUpload() {
    ShowWindow(SW_HIDE);
    m_exportPopup.Show(IDS_EXPORTING_MIX);
    // With no version ticked there is nothing to wait for.
    if (!RequestExports()) FinishUploads();
}

// Returns true when an export is now on its way, in which case a completion has to come before
// anything else happens. False means the caller goes on to FinishUploads with whatever was
// exported so far.
bool CHarbrelWizard::RequestExports() {
    // A studio that went away answers no more requests.
    if (!::IsWindow(FarsendApp()->MainWindow())) return false;
    const HarbrelExport kind = m_exports.Next(m_mixPage.IsPreviewChecked() != 0, m_mixPage.IsRemixableChecked() != 0);
    if (kind == HarbrelExport::kNone) return false;
    RequestExport(kind);
    return true;
}

// Fills the shared upload description from the mix page and the service's folder, then hands the
// studio a fresh temporary file to write to. The path is kept in a member because the upload and
// the destructor need it later.
void CHarbrelWizard::RequestExport(HarbrelExport kind) {
    CWebQuery query(GetUploadHost(), LoadWizardText(IDS_GETUPLOADDIR_PATH));
    query.AddReplyKey("MIXresult::");
    query.Run();
    UploadDescription& upload = FarsendApp()->Upload();
    // Asked for again with each export, so the folder belongs to this request.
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

// Takes the studio's completion, whether good or bad. The result is stored as it came and judged
// later by ExportCanBeUploaded, together with the file's size.
void CHarbrelWizard::OnExportCompleted(int result) {
    const HarbrelExport kind = m_exports.Complete(result);
    // A completion that nobody waits for must not start the uploads a second time.
    if (kind == HarbrelExport::kNone) return;
    // A preview that could not be cut is no preview: the whole export is not sent as one.
    if (kind == HarbrelExport::kPreview) m_previewCut = CropFile(m_previewPath, kPreviewBytes) != FALSE;
    // Ticking both versions leads here twice: the first time the remixable export is requested,
    // the second time the uploads begin.
    if (RequestExports()) return;
    FinishUploads();
}

// Returns true when the user chose the update. The wizard has then already ended, and the caller
// must return without uploading.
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

long long CHarbrelWizard::ExportBytes(HarbrelExport kind) const {
    // An uncut preview counts as 0 bytes, which keeps the whole export from being measured as a
    // preview.
    if (kind == HarbrelExport::kPreview) return m_previewCut ? FileBytes(m_previewPath) : 0;
    return FileBytes(m_remixPath);
}

// Returns 1 when sent, -1 when the transfer was cancelled or broke, and 0 when there was nothing
// fit to send. FinishUploads counts the first two and ignores the 0.
int CHarbrelWizard::UploadExport(HarbrelExport kind) {
    const bool preview = kind == HarbrelExport::kPreview;
    const CString& path = preview ? m_previewPath : m_remixPath;
    // An export that was never requested has an empty path, so the tick boxes need no second look
    // here.
    if (path.IsEmpty() || !ExportCanBeUploaded(m_exports.Result(kind), ExportBytes(kind))) return 0;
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

// Runs once the exports are over. A ticked preview that cannot be uploaded is dealt with first,
// since accepting the update ends the wizard before anything is sent. Each way out destroys the
// popup and ends the wizard.
void CHarbrelWizard::FinishUploads() {
    m_exportPopup.Hide();
    bool failureTold = false;
    if (m_mixPage.IsPreviewChecked() &&
        !ExportCanBeUploaded(m_exports.Result(HarbrelExport::kPreview), ExportBytes(HarbrelExport::kPreview))) {
        if (OfferUpdateForPreview()) return;
        // The user has now heard of the failure, so the "nothing sent" message is left out if no
        // upload follows.
        failureTold = true;
    }
    int sent = 0, failed = 0;
    for (HarbrelExport kind : {HarbrelExport::kPreview, HarbrelExport::kRemixable}) {
        const int outcome = UploadExport(kind);
        // Each comparison adds 0 or 1: outcomes 1 and -1 make sent 1 and failed 1, and the page is
        // not generated.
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
    // The page is generated after the uploads, so that it can take in the files just sent.
    generate.Send();
    ::SetCursor(saved);
    // The popup goes before the question is put to the user.
    m_exportPopup.Destroy();
    ShowOverStudio(m_hWnd);
    if (ShowPageMessage(m_hWnd, IDS_VIEW_HARBREL_PAGE, MB_YESNO | MB_ICONQUESTION) == IDYES) OpenProfilePage();
    EndWizard();
}
