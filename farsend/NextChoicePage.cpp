/*
 * Runs a page of three radio buttons, each with its own hint, of which one is shown at a time.
 * OnInitDialog fills the product name into two texts, lines the hints up and shows the one for the
 * current choice; after that a click on a button reaches UpdateHints through OnCommand.
 * UpdateHints reads the buttons into m_choice, which GetChoice hands out.
 */
#include "farsend/NextChoicePage.h"

#include "common/WindowFont.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FileUtilities.h"
#include "farsend/WizardFrame.h"

CNextChoicePage::CNextChoicePage(CWizardFrame* frame) : CDialog(IDD_NEXT_CHOICE_HARBREL, frame), m_frame(frame) {}

void CNextChoicePage::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kChoiceUploadId, m_choice); }

BOOL CNextChoicePage::OnInitDialog() {
    CDialog::OnInitDialog();
    SetNextButtonNormal(m_frame);
    SetWindowFontBold(GetDlgItem(kChoiceHeadingId), TRUE);
    // The templates' texts are formats; a page shown again keeps its texts.
    if (!m_formatted) {
        FormatWithProduct(kChoiceReturnId);
        FormatWithProduct(kChoiceReturnHintId);
        m_formatted = true;
    }
    MoveToHintPlace(kChoiceUploadHintId);
    MoveToHintPlace(kChoiceOpenSiteHintId);
    UpdateHints();
    ::SetFocus(GetDlgItem(kChoiceUploadId));
    return TRUE;
}

void CNextChoicePage::FormatWithProduct(int controlId) {
    char format[256] = {};
    ::GetDlgItemTextA(m_hWnd, controlId, format, sizeof format);
    CString text;
    const CFarsendApp* app = FarsendApp();
    text.Format(format, app ? (const char*)app->ProductName() : "");
    SetDlgItemText(controlId, text);
}

void CNextChoicePage::MoveToHintPlace(int controlId) {
    RECT place{}, hint{};
    ::GetWindowRect(GetDlgItem(kChoiceReturnHintId), &place);
    ::GetWindowRect(GetDlgItem(controlId), &hint);
    // The hint keeps its own left edge and takes the return hint's top; both are screen positions,
    // while SetWindowPos wants client ones.
    POINT topLeft{hint.left, place.top};
    ::ScreenToClient(m_hWnd, &topLeft);
    ::SetWindowPos(GetDlgItem(controlId), nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CNextChoicePage::UpdateHints() {
    UpdateData(TRUE);
    // With no button ticked DDX_Radio gives -1, and the hints stay as they are.
    if (m_choice < kChoiceUpload || m_choice > kChoiceReturn) return;
    const int hints[] = {kChoiceUploadHintId, kChoiceOpenSiteHintId, kChoiceReturnHintId};
    // With the second button ticked m_choice is 1, so only the open-site hint shows.
    for (int i = 0; i < 3; ++i) ::ShowWindow(GetDlgItem(hints[i]), i == m_choice ? SW_SHOW : SW_HIDE);
}

BOOL CNextChoicePage::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    // The range test needs the three button ids to stay consecutive, 1085 to 1087.
    if (HIWORD(wParam) != BN_CLICKED || id < kChoiceUploadId || id > kChoiceReturnId) return FALSE;
    UpdateHints();
    return TRUE;
}
