#pragma once
// The My-Harbrel wizard: logs the user in, lets a new or returning user
// create or edit the personal page (profile, picture, three custom tabs, a
// colour scheme), and uploads the mix into one of the page's slots.
//
// Next runs the requests of each step and picks the next page; the last
// step hides the wizard, has the studio export the mix (a 10-second preview
// and a remixable version, one at a time) and uploads what the studio wrote.
#include "farsend/ColorSchemePage.h"
#include "farsend/CustomTabPage.h"
#include "farsend/HarbrelRules.h"
#include "farsend/LoginPage.h"
#include "farsend/MixInfoPage.h"
#include "farsend/NextChoicePage.h"
#include "farsend/PersonalInfoPage.h"
#include "farsend/SlotPage.h"
#include "farsend/WizardFrame.h"
#include "farsend/WizardSteps.h"

#include <array>

class CHarbrelWizard : public CWizardFrame {
public:
    explicit CHarbrelWizard(CWnd* host);
    ~CHarbrelWizard() override;

    void OnNext() override;
    void OnExportCompleted(int result) override;

    // Has the service generate the page again; TRUE when it says it did.
    BOOL RegeneratePage();
    // The three custom tabs and the colour scheme from the service.
    void LoadProfileExtras();
    // The three tabs and the scheme to the service, then the page generated.
    void SubmitProfileExtras();
    // Opens the personal page in the browser (the browsers closed first); 0
    // when the account has not been confirmed yet.
    int OpenProfilePage();
    // Ends the wizard with OK and lets the run end.
    void EndWizard();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    class LoginRun;

    void OnLoginNext();
    // The user status from the login page's check; the validation shown.
    void CheckUserStatus();
    void OnPersonalInfoNext();
    void OnChoiceNext();
    void OnSlotNext();
    // A custom-tab page's armed Add or Delete (Enter on that page).
    void OnPassthru();

    void StartUpload();
    // Asks for the next ticked export; false when none is left.
    bool RequestExports();
    void RequestExport(HarbrelExport kind);
    void FinishUploads();
    // The preview export left nothing: offers the studio's update; true
    // when the user went for it (the wizard has ended).
    bool OfferUpdateForPreview();
    // Uploads one export when the studio wrote it: 1 sent, 0 nothing to
    // send, -1 failed (the user has been told).
    int UploadExport(HarbrelExport kind);
    // The bytes of the export to send: none for a preview that was not cut.
    long long ExportBytes(HarbrelExport kind) const;

    CHarbrelLoginPage m_loginPage;
    CPersonalInfoPage m_personalPage;
    std::array<CCustomTabPage, 3> m_tabPages;
    CColorSchemePage m_schemePage;
    CNextChoicePage m_choicePage;
    CMixInfoPage m_mixPage;
    CSlotPage m_slotPage;

    HarbrelExportQueue m_exports;
    CString m_previewPath, m_remixPath;
    bool m_previewCut = false;
    CStudioPopup m_exportPopup;
    int m_userStatus = 2;
};
