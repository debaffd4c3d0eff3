/*
 * Gives the wizard pages their shared helpers: finding the frame through the parent window's
 * dialog data, asking the service to rebuild the personal page, and closing the wizard.
 */
#include "farsend/HarbrelPages.h"

#include "farsend/FarsendApp.h"
#include "farsend/FarsendStrings.h"
#include "farsend/HttpFormPost.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WizardFrame.h"
#include "farsend/WizardHostDlg.h"
#include "mfc/BoxSeam.h"

CWizardFrame* PageFrame(const CWnd& page) {
    HWND parent = page.GetParent();
    // The cast is unchecked: a parent's DWLP_USER must hold a CDialog pointer or zero. The
    // dynamic_cast then gives null for another kind of dialog.
    auto* dialog = parent ? (CDialog*)::GetWindowLongPtrA(parent, DWLP_USER) : nullptr;
    return dynamic_cast<CWizardFrame*>(dialog);
}

BOOL RegenerateHarbrelPage(const CString& email, const CString& password) {
    HCURSOR saved = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    CHttpFormPost post(GetUploadHost(), "cgi-bin/gen_mykelt_data.pl");
    post.AddField("email", email);
    post.AddField("password", password);
    post.Send();
    ::SetCursor(saved);
    return post.GetReply().Find("MYHARBREL_COMPLETE") >= 0;
}

void EndHarbrelWizard(CWizardFrame* frame) {
    // The frame's dialog ends before the host finishes; a null frame still finishes the host.
    if (frame) frame->EndDialog(IDOK);
    CFarsendApp* app = FarsendApp();
    if (app && app->HostDialog()) app->HostDialog()->Finish();
}

int ShowWizardText(const CString& text, UINT type) {
    CString caption;
    caption.LoadString(IDS_WIZARD_CAPTION);
    return ShowMessageBox(nullptr, text, caption, type);
}
