#pragma once
// The hidden host dialog that runs the whole upload run inside its
// initialisation: it announces itself to the studio, identifies the studio's
// product and version, shows the "Connecting..." popup, runs the update
// check, offers a studio update, hands a newer wizard to the studio, or runs
// the wizards the switches chose. The studio's messages reach it while the
// run waits in a send to the studio or in a modal loop.
//
// The run ends early when it is finished from outside: the studio asked the
// wizard to shut down, or its window went away (timer 22131); nothing is
// then sent to the studio any more.
#include "mfc/Dialog.h"
#include "mfc/String.h"

class CConnectingDlg;

enum { kStudioWatchTimer = 22131, kStudioWatchMs = 500 };

class CWizardHostDlg : public CDialog {
public:
    // studioWindow: the studio's main window, or null.
    explicit CWizardHostDlg(HWND studioWindow);
    ~CWizardHostDlg() override;

    // Ends the run: the popup goes and the end event is set.
    void Finish();
    void DestroyConnectingDlg();
    // The text the studio writes into a fresh text window for the message.
    CString QueryMainProgramText(const CString& message);
    // The studio's answer to the message with the host's window as lParam.
    LRESULT SendToMainProgram(const CString& message);

    BOOL Began() const { return m_began; }
    HANDLE EndEvent() const { return m_endEvent; }
    bool IsFinished() const { return m_finished; }
    CConnectingDlg* ConnectingDlg() const { return m_connecting; }

protected:
    BOOL OnInitDialog() override;
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void RunUpload();
    bool Announce();
    // The studio's program path; sets the product; false when too old.
    bool CheckStudio(CString& studioPath, double& studioVersion);
    void ShowConnectingDlg();
    // True when the user chose to download the studio update.
    bool OfferStudioUpdate(const CString& studioPath, double studioVersion, const CString& newestVersion);
    void HandOverUpdate(const CString& localFile);
    void RunChosenWizards();
    void OnStudioWatch();

    HWND m_mainWindow = nullptr;
    BOOL m_began = FALSE;
    HANDLE m_endEvent = nullptr;
    CConnectingDlg* m_connecting = nullptr;
    bool m_finished = false;
};
