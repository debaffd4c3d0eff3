/*
 * Drives the upload from OnInitDialog: Announce finds the studio's window and needs its agreement,
 * then RunUpload questions the studio, checks for updates and starts the wizards. Blocking sends
 * and modal boxes make up much of that work, so OnDialogMessage can enter the object in the middle
 * of it. The two sides meet in m_finished, which Finish sets and RunUpload tests between steps.
 * m_mainWindow, filled in by Announce, must be set before the studio is asked anything.
 */
#include "farsend/WizardHostDlg.h"

#include "farsend/ConnectingDlg.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/Settings.h"
#include "farsend/StudioLink.h"
#include "farsend/UpdateCheck.h"
#include "farsend/WizardFrame.h"
#include "farsend/Wizards.h"
#include "mfc/BoxSeam.h"

namespace {

// Both strings used with this get their three texts in a fixed order: product, installed version,
// newest version. The box has no owner window.
int AskYesNo(UINT stringId, const CString& product, const CString& version, const CString& newest) {
    CString format, text, caption;
    format.LoadString(stringId);
    text.Format(format, (const char*)product, (const char*)version, (const char*)newest);
    caption.LoadString(IDS_WIZARD_CAPTION);
    return ShowMessageBox(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION);
}

}  // namespace

// The event is auto-reset and starts unsignalled, so one SetEvent releases a single wait.
CWizardHostDlg::CWizardHostDlg(HWND studioWindow)
    : CDialog(IDD_WIZARD_HOST, studioWindow), m_endEvent(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

// The handle behind EndEvent() is closed here, so nobody may wait on it once the dialog object is
// gone.
CWizardHostDlg::~CWizardHostDlg() {
    delete m_connecting;
    if (m_endEvent) ::CloseHandle(m_endEvent);
}

// May run twice, from the timer or a shutdown message and again at the end of OnInitDialog; the
// second call finds no popup and just signals the event again.
void CWizardHostDlg::Finish() {
    DestroyConnectingDlg();
    m_finished = true;
    ::SetEvent(m_endEvent);
}

void CWizardHostDlg::DestroyConnectingDlg() {
    if (!m_connecting) return;
    m_connecting->DestroyWindow();
    delete m_connecting;
    m_connecting = nullptr;
}

// The send returns only after the studio has handled the message, so the text can be read straight
// away.
CString CWizardHostDlg::QueryMainProgramText(const CString& message) {
    HWND text = CreateTextWindow();
    ::SendMessageA(m_mainWindow, LinkMessage(message), 0, (LPARAM)text);
    return ReadLinkText(text);
}

LRESULT CWizardHostDlg::SendToMainProgram(const CString& message) {
    return ::SendMessageA(m_mainWindow, LinkMessage(message), 0, (LPARAM)m_hWnd);
}

BOOL CWizardHostDlg::OnInitDialog() {
    HCURSOR saved = nullptr;
    if (Announce()) {
        saved = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        ::SetTimer(m_hWnd, kStudioWatchTimer, kStudioWatchMs, nullptr);
        // The watch timer is started first, so a studio that disappears is noticed while a modal
        // loop in here dispatches messages.
        RunUpload();
        ::SetCursor(saved);
    }
    Finish();
    return TRUE;
}

bool CWizardHostDlg::Announce() {
    m_mainWindow = FindMainProgramWindow();
    FarsendApp()->SetMainWindow(m_mainWindow);
    if (!m_mainWindow || SendToMainProgram(kMsgBeginFarsend) != kStudioAgrees) return false;
    // Stays FALSE when no studio window was found or the studio did not agree.
    m_began = TRUE;
    return true;
}

void CWizardHostDlg::RunUpload() {
    CString studioPath;
    double studioVersion = 0;
    if (!CheckStudio(studioPath, studioVersion)) return;
    ShowConnectingDlg();
    CUpdateCheck check;
    if (m_finished) return;
    // The offer is evaluated before m_finished because its boxes run message loops in which Finish
    // may be called.
    if (OfferStudioUpdate(studioPath, studioVersion, check.NewestStudioVersion()) || m_finished) return;
    // A newer wizard that was not downloaded ends the run with a message; a downloaded one is
    // handed over below, and in neither case do the wizards start.
    if (check.NewerWizard() && !check.Downloaded()) {
        ShowWizardMessage(IDS_MUST_DOWNLOAD_UPDATE, MB_ICONEXCLAMATION);
        return;
    }
    if (check.Downloaded()) {
        HandOverUpdate(check.LocalFile());
        return;
    }
    RunChosenWizards();
}

bool CWizardHostDlg::CheckStudio(CString& studioPath, double& studioVersion) {
    CFarsendApp* app = FarsendApp();
    studioPath = QueryMainProgramText(kMsgGetPathname);
    // The product is set before the version gate, so the message about an old studio comes after
    // the app knows which product it is.
    app->SetProduct(IdentifyStudio(studioPath, app->ProductName()));
    studioVersion = GetFileVersionNumber(studioPath);
    if (PassesVersionGate(studioVersion)) return true;
    ShowWizardMessage(IDS_STUDIO_TOO_OLD, MB_ICONEXCLAMATION);
    return false;
}

void CWizardHostDlg::ShowConnectingDlg() {
    m_connecting = new CConnectingDlg(m_mainWindow);
    if (!m_connecting->Create(IDD_CONNECTING)) {
        // Resetting the pointer lets the run go on without a popup, as DestroyConnectingDlg skips
        // null.
        delete m_connecting;
        m_connecting = nullptr;
        return;
    }
    m_connecting->ShowWindow(SW_SHOW);
    m_connecting->UpdateWindow();
}

bool CWizardHostDlg::OfferStudioUpdate(const CString& studioPath, double studioVersion,
                                       const CString& newestVersion) {
    CFarsendApp* app = FarsendApp();
    const CString noReminder = ReadSetting("Korvel Online", "AppUpdates", "NoReminderVersion", "");
    if (!ShouldOfferStudioUpdate(app->IsSiblingProduct(), noReminder, newestVersion, studioVersion)) return false;
    const CString studioVersionText = GetFileVersionString(studioPath);
    if (AskYesNo(IDS_STUDIO_UPDATE_OFFER, app->ProductName(), studioVersionText, newestVersion) == IDYES) {
        app->OpenUrl(app->AppUpdateUrl());
        return true;
    }
    // No stores this version as NoReminderVersion, which the next run passes to
    // ShouldOfferStudioUpdate; either answer lets the upload continue.
    if (AskYesNo(IDS_UPDATE_REMINDER, app->ProductName(), studioVersionText, newestVersion) == IDNO)
        WriteSetting("Korvel Online", "AppUpdates", "NoReminderVersion", newestVersion);
    return false;
}

void CWizardHostDlg::HandOverUpdate(const CString& localFile) {
    HWND text = CreateTextWindow(localFile);
    ::SendMessageA(m_mainWindow, LinkMessage(kMsgGotUpdatedWizard), FarsendApp()->UpdateMode(), (LPARAM)text);
}

void CWizardHostDlg::RunChosenWizards() {
    CFarsendApp* app = FarsendApp();
    app->SetMixName(QueryMainProgramText(kMsgExportGetName));
    app->SetHasPerformance((int)SendToMainProgram(kMsgHasPerformance));
    if (app->Switches().radio) {
        if (app->HasPerformance()) RunRadioWizard(this);
        else ShowWizardMessage(IDS_RECORD_PERFORMANCE_FIRST, MB_ICONEXCLAMATION);
    }
    // Independent of the radio switch: with both set this wizard follows the radio one, even when
    // that was replaced by the message about a missing performance.
    if (app->Switches().myHarbrel) RunHarbrelWizard(this);
}

void CWizardHostDlg::OnStudioWatch() {
    if (::IsWindow(m_mainWindow)) return;
    ::KillTimer(m_hWnd, kStudioWatchTimer);
    // Finish comes before AbandonExport, so m_finished is already set when the waiting wizard gets
    // its failure.
    Finish();
    // A wizard waiting for the studio's export would wait for ever.
    if (CWizardFrame* wizard = FarsendApp()->RunningWizard()) wizard->AbandonExport();
}

INT_PTR CWizardHostDlg::OnDialogMessage(UINT msg, WPARAM wParam, LPARAM) {
    static const UINT shutDownNow = LinkMessage(kMsgShutDownNow);
    static const UINT exportCompleted = LinkMessage(kMsgExportCompleted);
    if (msg == WM_TIMER && wParam == kStudioWatchTimer) {
        OnStudioWatch();
        return TRUE;
    }
    if (msg == shutDownNow) {
        Finish();
        SetMessageResult(0);
        return TRUE;
    }
    if (msg == exportCompleted) {
        if (CWizardFrame* wizard = FarsendApp()->RunningWizard()) wizard->DeliverExportResult((int)wParam);
        return FALSE;
    }
    return FALSE;
}
