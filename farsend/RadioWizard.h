#pragma once
// The Korvel Radio wizard: logs the user in to the radio service (creating
// the account when needed), lets the user edit the radio profile, asks for
// a description of the mix, has the studio export the mix as a RealAudio
// G2 file and uploads it with the description.
//
// Pages: 0 login, 1 user profile, 2 "Profile Updated" choice, 3 describe
// the mix. The export hides the wizard; the studio's completion uploads the
// file, asks whether to see the mix on the radio, and ends the wizard and
// the run.
#include "farsend/DescribeMixPage.h"
#include "farsend/LoginPage.h"
#include "farsend/NextChoicePage.h"
#include "farsend/RadioProfilePage.h"
#include "farsend/WizardFrame.h"
#include "farsend/WizardSteps.h"

enum RadioPage { kRadioLogin = 0, kRadioProfile = 1, kRadioChoice = 2, kRadioDescribe = 3 };

class CRadioWizard : public CWizardFrame {
public:
    explicit CRadioWizard(CWnd* host);
    ~CRadioWizard() override;

    void OnNext() override;
    void OnExportCompleted(int result) override;

    // User status := the login page's CheckUser; validated := its Validate
    // for the radio service.
    void CheckLogin();
    // Next on the describe page: the description checked, the studio asked
    // for the export.
    void RequestExport();

    CLoginPage& LoginPage() { return m_loginPage; }
    CRadioProfilePage& ProfilePage() { return m_profilePage; }
    CNextChoicePage& ChoicePage() { return m_choicePage; }
    CDescribeMixPage& DescribePage() { return m_describePage; }
    const CString& ExportFile() const { return m_exportFile; }

protected:
    BOOL OnInitDialog() override;

private:
    void OnLoginNext();
    void OnProfileNext();
    void OnChoiceNext();
    // Yes when the user accepts the radio service's terms.
    bool AcceptTerms();
    // Stops at page 0 when the status post says the account needs the radio's terms
    // and the user declines them; true to go on.
    bool RegisterForRadio(const CString& email, const CString& password);
    // The studio's export result: the file uploaded, the failure shown.
    void FinishExport(int result);
    // Uploads the exported file; the transfer's result.
    int Upload(CString& errorText);
    void AskToSeeTheMix();
    // Ends the wizard and the run.
    void EndRun();

    CLoginPage m_loginPage;
    CRadioProfilePage m_profilePage;
    CNextChoicePage m_choicePage;
    CDescribeMixPage m_describePage;
    CString m_exportFile;
    CStudioPopup m_exportPopup;
    CString m_artistName, m_artistUrl, m_email, m_password;
    int m_trackNumber = -1;
    int m_validated = 0;
    int m_userStatus = 2;
    bool m_requestingExport = false;
    int m_pendingExportResult = -1;
};
