#pragma once
// The wizard's application object: reads the switches, finds the studio,
// runs the upload run inside the hidden host dialog's creation, waits for
// its end, tells the studio it is going and ends without a message loop.
// It holds the run's shared state and offers the wizards the browser, the
// studio's closing and the password check.
#include "farsend/StartupRules.h"
#include "mfc/String.h"
#include "mfc/WinApp.h"

#include <windows.h>

class CWizardHostDlg;
class CWizardFrame;

// What the wizards write about the upload and learn from the service.
struct UploadDescription {
    CString uploadFolder;
    CString title, artist, description, category;
    int trackNumber = 0;
    BOOL validated = FALSE;
};

class CFarsendApp : public CWinApp {
public:
    CFarsendApp() = default;
    ~CFarsendApp() override = default;

    BOOL InitInstance() override;

    // Sends WM_CLOSE to the studio (found again when the stored window is
    // gone); TRUE when it answered 0.
    BOOL CloseMainProgram();
    // Opens a web page in the user's browser: only an absolute http:// or
    // https:// address; anything else is ignored (FALSE).
    BOOL OpenUrl(const CString& url);
    static BOOL IsValidPassword(const CString& text) { return HasOnlyLettersAndDigits(text); }

    const FarsendSwitches& Switches() const { return m_switches; }
    void SetSwitches(const FarsendSwitches& switches) { m_switches = switches; }
    // The mode handed to the studio with a newer wizard: 2 My-Harbrel, 1 radio, 0 none.
    WPARAM UpdateMode() const { return m_switches.myHarbrel ? 2 : m_switches.radio ? 1 : 0; }

    HWND MainWindow() const { return m_mainWindow; }
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    int HasPerformance() const { return m_hasPerformance; }
    void SetHasPerformance(int value) { m_hasPerformance = value; }
    const CString& MixName() const { return m_mixName; }
    void SetMixName(const CString& name) { m_mixName = name; }
    const CString& ProductName() const { return m_productName; }
    bool IsSiblingProduct() const { return m_sibling; }
    void SetProduct(const StudioProduct& product) {
        m_productName = product.name;
        m_sibling = product.sibling;
    }
    const CString& AppUpdateUrl() const { return m_appUpdateUrl; }
    void SetAppUpdateUrl(const CString& url) { m_appUpdateUrl = url; }
    UploadDescription& Upload() { return m_upload; }

    CWizardHostDlg* HostDialog() const { return m_host; }
    CWizardFrame* RunningWizard() const { return m_runningWizard; }
    void SetRunningWizard(CWizardFrame* wizard) { m_runningWizard = wizard; }

private:
    FarsendSwitches m_switches;
    HWND m_mainWindow = nullptr;
    int m_hasPerformance = 0;
    CString m_mixName;
    CString m_productName = "Korvel Velmaro";
    CString m_appUpdateUrl;
    bool m_sibling = false;
    UploadDescription m_upload;
    CWizardHostDlg* m_host = nullptr;
    CWizardFrame* m_runningWizard = nullptr;
};

CFarsendApp* FarsendApp();

// The studio's main window: the first top-level window titled like one of
// the studio's products (any case) that answers the heartbeat with 1285
// within a few seconds; null when there is none.
HWND FindMainProgramWindow();
BOOL CALLBACK FindMainProgramWindowProc(HWND window, LPARAM found);

// The folder of the running program ("X:\" at a drive's root).
CString GetExeFolder();

// A message box of the wizard: text from the string table, OK button.
int ShowWizardMessage(UINT stringId, UINT icon);
