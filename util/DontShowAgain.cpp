/*
 * Runs two modal boxes whose check box can switch off their later appearances through an int owned
 * by the caller. Each box packs its outcome into the EndDialog result, which the free functions
 * decode to update that int. A null pointer or a zero value ends the call before a dialog is
 * built.
 */
#include "util/DontShowAgain.h"

#include "app/MainWindow.h"
#include "util/ResStrings.h"
#include "util/USBController.h"
#include "util/UtilResources.h"

namespace {

const int kNotTicked = 2;  // added to a don't-ask answer when the box is clear

// Title, text and system icon shared by both dialogs.
void InitBox(HWND dialog, const char* text, LPCSTR systemIcon) {
    ::SetWindowTextA(dialog, g_szAppCaption);
    ::SetDlgItemTextA(dialog, IDC_MESSAGE_TEXT, text);
    ::SendDlgItemMessageA(dialog, IDC_BOX_ICON, STM_SETICON, (WPARAM)::LoadIconA(nullptr, systemIcon), 0);
    CenterWindowOnScreen(dialog);
}

}  // namespace

INT_PTR RunStudioDialog(CDialog& dialog) {
    // The messages stay suspended for the whole modal loop and resume before the caller acts on
    // the answer.
    g_USBController.SuspendMessaging(1);
    INT_PTR result = dialog.DoModal();
    g_USBController.SuspendMessaging(0);
    return result;
}

CDontAskAgainDlg::CDontAskAgainDlg(const char* text, HWND owner) : CDialog(IDD_DONT_ASK_AGAIN, owner), m_text(text) {}

BOOL CDontAskAgainDlg::OnInitDialog() {
    InitBox(m_hWnd, m_text, IDI_QUESTION);
    CheckDlgButton(IDC_DONT_SHOW_CHECK, BST_UNCHECKED);
    return TRUE;
}

void CDontAskAgainDlg::Close(int answer) {
    // The check box is read here, while the dialog window still exists; in the result bit 0 is the
    // answer and bit 1 marks an unticked box.
    EndDialog(answer + (IsDlgButtonChecked(IDC_DONT_SHOW_CHECK) == BST_CHECKED ? 0 : kNotTicked));
}

void CDontAskAgainDlg::OnOK() { Close(1); }
void CDontAskAgainDlg::OnCancel() { Close(0); }

CDontShowAgainDlg::CDontShowAgainDlg(const char* text, HWND owner) : CDialog(IDD_DONT_SHOW_AGAIN, owner), m_text(text) {}

BOOL CDontShowAgainDlg::OnInitDialog() {
    InitBox(m_hWnd, m_text, IDI_WARNING);
    CheckDlgButton(IDC_DONT_SHOW_CHECK, BST_CHECKED);
    return TRUE;
}

void CDontShowAgainDlg::OnOK() { EndDialog(IsDlgButtonChecked(IDC_DONT_SHOW_CHECK) == BST_CHECKED ? 1 : 0); }

int DontShowAgainBox(UINT id, int* flag) {
    if (!flag || *flag == 0) return 0;
    CDontAskAgainDlg dialog(LoadResString(id), g_hMainWnd);
    INT_PTR answer = RunStudioDialog(dialog);
    // A tick counts for Yes and No alike. Later calls then return 0, so a caller that wants a Yes
    // remembered has to store it itself.
    if (answer == 0 || answer == 1) *flag = 0;  // ticked
    return answer == 1 || answer == 3 ? 1 : 0;
}

void ShowDontShowAgainMessage(const char* text, int* enabled) {
    if (!enabled || *enabled == 0) return;
    CDontShowAgainDlg dialog(text, g_hMainWnd);
    *enabled = RunStudioDialog(dialog) == 1 ? 0 : 1;
}
