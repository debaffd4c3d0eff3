/*
 * Gathers the steps that talk to the upload service and to the studio on a wizard's behalf.
 * Account requests and file uploads each build a request to GetUploadHost(), run it and hand back
 * the outcome, while the popup and the export work against the window kept in FarsendApp().
 * RequestStudioExport returns no result: that reaches the wizard separately as a completion, so an
 * upload of the exported file has to wait for it.
 */
#include "farsend/WizardSteps.h"

#include "farsend/ConnectingDlg.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/HttpFormPost.h"
#include "farsend/HttpStreamPost.h"
#include "farsend/RadioRules.h"
#include "farsend/ServiceHosts.h"
#include "farsend/StudioLink.h"
#include "farsend/TermsDlg.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardFrame.h"
#include "farsend/WizardMessages.h"

void OfferPasswordMail(HWND owner, const CString& email) {
    if (ShowPageMessage(owner, FormatString(IDS_WRONG_PASSWORD_OFFER, email), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CWebQuery query(GetUploadHost(), LoadWizardText(IDS_GETPASSWORD_PATH));
    query.AddParam("email", email);
    query.AddReplyKey("MIXresult::");
    // The confirmation is shown only when the query succeeded.
    if (query.Run()) ShowPageMessage(owner, FormatString(IDS_PASSWORD_SENT, email));
}

bool AcceptServiceTerms(CWnd* parent, UINT serviceNameId, int textResource) {
    CTermsDlg terms(parent);
    terms.SetService(LoadWizardText(serviceNameId));
    terms.SetTextResource(textResource);
    // Leaving the dialog with any result but IDYES counts as a refusal.
    return terms.DoModal() == IDYES;
}

CString PostUserStatus(const CString& email, const CString& password, const char* authTag) {
    CHttpFormPost status(GetUploadHost(), "upload/getuserstatus.html");
    status.AddField("email", email);
    status.AddField("password", password);
    status.AddField("auth_tag", authTag);
    status.Send();
    return status.GetReply();
}

void CStudioPopup::Show(UINT textId) {
    if (!m_dialog) {
        m_dialog = new CConnectingDlg(FarsendApp()->MainWindow());
        if (!m_dialog->Create(IDD_CONNECTING)) {
            delete m_dialog;
            // Back to null, so the next Show tries again and Hide and Destroy have nothing to do.
            m_dialog = nullptr;
            return;
        }
    }
    m_dialog->SetText(LoadWizardText(textId));
    m_dialog->ShowWindow(SW_SHOW);
    m_dialog->UpdateWindow();
}

void CStudioPopup::Hide() {
    // The window is kept, so a later Show only changes its text.
    if (m_dialog) m_dialog->ShowWindow(SW_HIDE);
}

void CStudioPopup::Destroy() {
    if (!m_dialog) return;
    m_dialog->DestroyWindow();
    delete m_dialog;
    m_dialog = nullptr;
}

void RequestStudioExport(CWizardFrame& wizard, unsigned long param, const CString& path, const CString& artist,
                         const CString& title) {
    HWND request = CreateTextWindow(ExportRequestText(path, artist, title));
    // Must precede the send: the completion can arrive before SendMessageA returns, and it would
    // be dropped if the wizard were not yet waiting.
    wizard.BeginExportWait();
    ::SendMessageA(FarsendApp()->MainWindow(), LinkMessage(kMsgDoExport), (WPARAM)param, (LPARAM)request);
}

int UploadFile(const CString& page, UINT titleId, const std::vector<FormField>& fields, const CString& file,
               CString* errorText) {
    CHttpStreamPost post(GetUploadHost(), page);
    for (const FormField& field : fields) post.AddField(field.name, field.value);
    post.SetTitle(LoadWizardText(titleId));
    post.SetFile(file, "userfile");
    post.Execute();
    // Written whatever the result, while post still exists.
    if (errorText) *errorText = post.GetErrorText();
    return post.GetResult();
}

long long FileBytes(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

void ShowOverStudio(HWND wizard) {
    RECT studio{};
    ::GetWindowRect(FarsendApp()->MainWindow(), &studio);
    ::SetWindowPos(wizard, HWND_TOPMOST, (studio.right - studio.left) / 2, (studio.bottom - studio.top) / 2, 0, 0,
                   SWP_SHOWWINDOW);
}
