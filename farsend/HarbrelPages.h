#pragma once
// What the personal-page wizard's pages share: their frame, the page
// regeneration on the service, and the ending of the wizard.
#include "mfc/String.h"

class CWnd;
class CWizardFrame;

// The wizard frame a page sits in (its parent), or null.
CWizardFrame* PageFrame(const CWnd& page);

// Has the service generate the user's personal page again ("cgi-bin/
// gen_mykelt_data.pl" with the e-mail and password); TRUE when the reply
// says it is complete.
BOOL RegenerateHarbrelPage(const CString& email, const CString& password);

// Ends the wizard with OK and lets the upload run end.
void EndHarbrelWizard(CWizardFrame* frame);

// A message box of the wizard with a formatted text of the string table.
int ShowWizardText(const CString& text, UINT type);
