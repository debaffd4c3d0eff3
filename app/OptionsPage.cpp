// The protocol every options page follows.
#include "app/OptionsPages.h"
#include "app/OptionsSettings.h"

BOOL COptionsPage::OnApply() {
    // The page's fields must reach the global settings first, because SaveOptionSettings writes
    // those globals and knows nothing of the page.
    StoreSettings();
    SaveOptionSettings();
    SetModified(FALSE);
    return CPropertyPage::OnApply();
}

void COptionsPage::FillControls() {
    // Setting an edit's text sends EN_CHANGE during UpdateData; the flag lets MarkModifiedOn tell
    // that from typing.
    m_filling = true;
    UpdateData(FALSE);
    m_filling = false;
}

BOOL COptionsPage::MarkModifiedOn(WPARAM wParam, const int* buttons, int buttonCount, const int* edits, int editCount) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (int i = 0; i < buttonCount; ++i)
        if (code == BN_CLICKED && id == buttons[i]) {
            SetModified(TRUE);
            return TRUE;
        }
    for (int i = 0; i < editCount; ++i)
        if (code == EN_CHANGE && id == edits[i]) {
            // A change made while filling still returns TRUE: the command is recognised, only the
            // mark is skipped.
            if (!m_filling) SetModified(TRUE);
            return TRUE;
        }
    return FALSE;
}
