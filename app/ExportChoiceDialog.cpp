/*
 * Asks whether the mix goes to a file or to the upload service, remembering the answer in m_choice
 * for the caller to read after IDOK.
 */
#include "app/ExportChoiceDialog.h"

#include "app/ExportMix.h"
#include "app/MainWindow.h"
#include "model/Song.h"
#include "util/MessageBoxes.h"

CExportChoiceDialog::CExportChoiceDialog(int choice) : CDialog(kExportChoiceDialog, g_hMainWnd), m_choice(choice) {}

void CExportChoiceDialog::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        m_choice = IsDlgButtonChecked(kExportUploadRadio) == BST_CHECKED ? 1 : 0;
        m_includeOverdub = IsDlgButtonChecked(kIncludeOverdubCheck) == BST_CHECKED;
    } else {
        ::CheckRadioButton(m_hWnd, kExportToFileRadio, kExportUploadRadio,
                           m_choice == 1 ? kExportUploadRadio : kExportToFileRadio);
        CheckDlgButton(kIncludeOverdubCheck, m_includeOverdub ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CExportChoiceDialog::OnOK()
{
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

BOOL CExportChoiceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call has already filled the controls. With a song but no loaded deck, the dialog
    // cancels itself, so ExportMix returns 0; without a song it stays open and ExportToFile does
    // the refusing.
    if (!g_pSong || HasLoadedDeck(*g_pSong)) return TRUE;
    MessageBoxById(52);
    EndDialog(IDCANCEL);
    return TRUE;
}
