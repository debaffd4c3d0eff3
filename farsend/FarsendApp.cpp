/*
 * Runs the wizard from start to end inside InitInstance and links it to the studio's main window.
 * The studio is found by its window title and a heartbeat reply, and the handle is kept in
 * m_mainWindow for the host dialog, for closing the studio and for the farewell message. Opening a
 * web page looks the studio up afresh, and may close it first if it agrees.
 */
#include "farsend/FarsendApp.h"

#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/StudioLink.h"
#include "farsend/TransferProgressDlg.h"
#include "farsend/WizardHostDlg.h"
#include "mfc/BoxSeam.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>

namespace {

// Compared with the whole window title, ignoring case; a title with anything added, such as a
// document name, does not match.
const char* const kProductTitles[] = {
    "Korvel Velmaro",       "DJ Tolvane Remixer", "Korvel Studio Demo",           "Korvel Studio FX",
    "Korvel Studio Vantor", "Korvel Velmaro (Free Version)", "Korvel StudioVantor",
};

// A window that does not answer the heartbeat within this time (a hung
// program titled like the studio) is passed over.
constexpr UINT kHeartbeatTimeoutMs = 3000;

bool HasProductTitle(HWND window) {
    char title[1024] = {};
    ::GetWindowTextA(window, title, sizeof title);
    for (const char* product : kProductTitles)
        if (_stricmp(title, product) == 0) return true;
    return false;
}

bool AnswersHeartbeat(HWND window) {
    DWORD_PTR reply = 0;
    // A zero return means a timeout, a hung window or a failed send, and reply then holds no
    // answer.
    if (!::SendMessageTimeoutA(window, LinkMessage(kMsgHeartbeat), 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                               kHeartbeatTimeoutMs, &reply))
        return false;
    return (LRESULT)reply == kHeartbeatReply;
}

}  // namespace

CFarsendApp* FarsendApp() { return static_cast<CFarsendApp*>(AfxGetApp()); }

BOOL CALLBACK FindMainProgramWindowProc(HWND window, LPARAM found) {
    // The title is tested first, so unrelated windows are not sent the heartbeat and cannot cost
    // the three-second wait. TRUE carries the enumeration on to the next window; FALSE below ends
    // it at the first match.
    if (!HasProductTitle(window) || !AnswersHeartbeat(window)) return TRUE;
    *(HWND*)found = window;
    return FALSE;
}

HWND FindMainProgramWindow() {
    HWND found = nullptr;
    ::EnumWindows(&FindMainProgramWindowProc, (LPARAM)&found);
    return found;
}

CString GetExeFolder() {
    char path[4096] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path - 1);
    return GetFolderOfPath(path);
}

int ShowWizardMessage(UINT stringId, UINT icon) {
    CString text, caption;
    text.LoadString(stringId);
    caption.LoadString(IDS_WIZARD_CAPTION);
    return ShowMessageBox(nullptr, text, caption, MB_OK | icon);
}

BOOL CFarsendApp::InitInstance() {
    if (!AfxSocketInit()) {
        ShowWizardMessage(IDS_SOCKETS_FAILED, MB_ICONEXCLAMATION);
        return FALSE;
    }
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                           ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&controls);
    UseTransferProgressDialog();
    m_switches = ParseSwitches(m_lpCmdLine);
    if (!m_switches.radio && !m_switches.myHarbrel) {
        ShowWizardMessage(IDS_WIZARD_NOT_STARTED, MB_ICONINFORMATION);
    } else {
        // Looked up before the host dialog is constructed, which takes the handle; it is null when
        // no studio answers, and the run still goes on.
        m_mainWindow = FindMainProgramWindow();
        m_host = new CWizardHostDlg(m_mainWindow);
        // The whole run takes place inside the creation. A host that could
        // not be created never signals its end, so it is not waited for.
        const BOOL created = m_host->Create(IDD_WIZARD_HOST);
        if (created) ::WaitForSingleObject(m_host->EndEvent(), INFINITE);
        // Checked separately from the creation, so the user also gets the message when the dialog
        // was created but the run did not begin.
        if (!m_host->Began()) ShowWizardMessage(IDS_WIZARD_NOT_STARTED, MB_ICONINFORMATION);
    }
    // Posted rather than sent, so the wizard can exit without waiting for the studio to handle it.
    if (m_mainWindow) ::PostMessageA(m_mainWindow, LinkMessage(kMsgShuttingDown), 0, 0);
    return FALSE;
}

BOOL CFarsendApp::CloseMainProgram() {
    // The studio may have been closed or restarted during the run, so a handle that is no longer a
    // window is replaced by a new search.
    if (!m_mainWindow || !::IsWindow(m_mainWindow)) m_mainWindow = FindMainProgramWindow();
    if (!m_mainWindow) return FALSE;
    return ::SendMessageA(m_mainWindow, WM_CLOSE, 0, 0) == 0;
}

BOOL CFarsendApp::OpenUrl(const CString& url) {
    if (!IsWebAddress(url)) return FALSE;
    HWND studio = FindMainProgramWindow();
    // A nonzero answer from the studio asks for it to be closed before the browser starts. The
    // page is opened whether or not the closing succeeds, and also when no studio is running.
    if (studio && ::SendMessageA(studio, LinkMessage(kMsgShutdownForUrlSpawn), 0, 0) != 0) CloseMainProgram();
    ::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
    return TRUE;
}
