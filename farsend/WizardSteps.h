#pragma once
// Steps both wizards take: the password mail offered after a wrong
// password, the popup over the studio while it exports, the export request,
// the upload of an exported file and the wizard's return over the studio.
#include "farsend/Multipart.h"
#include "mfc/String.h"

#include <windows.h>

#include <vector>

class CConnectingDlg;
class CWnd;
class CWizardFrame;

// Asks whether to mail the password; on Yes has the service send it and
// says so.
void OfferPasswordMail(HWND owner, const CString& email);

// Yes in the terms dialog of the service (its name and text resource).
bool AcceptServiceTerms(CWnd* parent, UINT serviceNameId, int textResource);

// The account's status in the service named by the tag ("auth_radio",
// "auth_harbrel"): the reply, empty when the post failed.
CString PostUserStatus(const CString& email, const CString& password, const char* authTag);

// The popup over the studio's window ("Exporting Mix...", "Generating
// page..."), made once.
class CStudioPopup {
public:
    CStudioPopup() = default;
    CStudioPopup(const CStudioPopup&) = delete;
    CStudioPopup& operator=(const CStudioPopup&) = delete;
    ~CStudioPopup() { Destroy(); }

    // Shows the text at once, making the popup when there is none.
    void Show(UINT textId);
    void Hide();
    void Destroy();

private:
    CConnectingDlg* m_dialog = nullptr;
};

// Has the studio export the mix into path (an empty file made beforehand):
// the request text window is the wizard's, the wizard awaits the
// completion. The studio exports inside the call.
void RequestStudioExport(CWizardFrame& wizard, unsigned long param, const CString& path, const CString& artist,
                         const CString& title);

// Uploads the file after the fields, with the progress dialog titled so;
// the transfer's result (0 done, 2 cancelled, 3 to 5 failed).
int UploadFile(const CString& page, UINT titleId, const std::vector<FormField>& fields, const CString& file,
               CString* errorText = nullptr);

// A file's size in bytes; 0 when it cannot be read.
long long FileBytes(const CString& path);

// The wizard top-most at the middle of the studio's window, shown.
void ShowOverStudio(HWND wizard);
