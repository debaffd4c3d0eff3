/*
 * Loads the wizards' texts by string id and shows them in boxes; the ShowPageMessage overload for
 * an id passes its text to the other one, which adds the caption.
 */
#include "farsend/WizardMessages.h"

#include "farsend/FarsendStrings.h"
#include "mfc/BoxSeam.h"

CString LoadWizardText(UINT stringId) {
    CString text;
    text.LoadString(stringId);
    return text;
}

CString FormatString(UINT stringId, const char* first, const char* second) {
    CString format, text;
    format.LoadString(stringId);
    // Without second, first fills both places: "a" alone gives "a" twice.
    text.Format(format, first, second ? second : first);
    return text;
}

int ShowPageMessage(HWND owner, const char* text, UINT type) {
    CString caption;
    caption.LoadString(IDS_WIZARD_CAPTION);
    return ShowMessageBox(owner, text, caption, type);
}

int ShowPageMessage(HWND owner, UINT stringId, UINT type) {
    CString text;
    text.LoadString(stringId);
    return ShowPageMessage(owner, text, type);
}
