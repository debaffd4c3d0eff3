#pragma once
// The page after a profile update (dialog 164 in the radio wizard, 163 in
// the personal-page wizard): upload a mix, open the service's site, or go
// back to the studio, with one hint line under the buttons that always
// stands in the same place.
#include "mfc/Dialog.h"

class CWizardFrame;

enum {
    kChoiceHeadingId = 1091,
    kChoiceUploadId = 1085,
    kChoiceOpenSiteId = 1086,
    kChoiceReturnId = 1087,
    kChoiceUploadHintId = 1088,
    kChoiceOpenSiteHintId = 1089,
    kChoiceReturnHintId = 1090,
};

enum NextChoice { kChoiceUpload = 0, kChoiceOpenSite = 1, kChoiceReturn = 2 };

class CNextChoicePage : public CDialog {
public:
    explicit CNextChoicePage(CWizardFrame* frame);

    // The choice as the page last saved it (0, 1 or 2).
    int GetChoice() const { return m_choice; }
    // Shows the hint of the chosen button and hides the other two.
    void UpdateHints();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FormatWithProduct(int controlId);
    void MoveToHintPlace(int controlId);

    CWizardFrame* m_frame;
    int m_choice = 0;
    bool m_formatted = false;
};
