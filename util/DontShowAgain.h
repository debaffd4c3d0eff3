#pragma once
// The two boxes with a "don't show again" check box.
#include "mfc/Dialog.h"
#include "mfc/String.h"

// Dialog 1583: a Yes/No question with "Don't ask me again." (cleared at start).
// Ends with 1 Yes ticked, 3 Yes not ticked, 0 No ticked, 2 No not ticked.
class CDontAskAgainDlg : public CDialog {
public:
    CDontAskAgainDlg(const char* text, HWND owner);
    CString m_text;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Close(int answer);
};

// Dialog 708: a warning with "Don't show this message again." (ticked at
// start); only OK closes it, ending with 1 when the box is ticked, else 0.
class CDontShowAgainDlg : public CDialog {
public:
    CDontShowAgainDlg(const char* text, HWND owner);
    CString m_text;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
};

// The question of entry id, unless *flag is 0 (then 0 at once). A ticked box
// clears *flag; 1 when Yes was pressed.
int DontShowAgainBox(UINT id, int* flag);
// The message text, unless *enabled is 0. Afterwards *enabled is 0 when the
// box was left ticked, else 1.
void ShowDontShowAgainMessage(const char* text, int* enabled);

// Runs a modal dialog of the studio with the controller's messages suspended.
INT_PTR RunStudioDialog(CDialog& dialog);
