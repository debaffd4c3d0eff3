// The upload wizard's requests. Only the wizard the studio started (the
// process in g_hWizardProcess) may announce itself, hand over an update or
// ask for an export: those requests from any other window are answered 0
// and change nothing. While no such wizard runs, the installed wizard
// program started some other way (the My-Harbrel wizard is started by the
// user) may announce itself and becomes the studio's wizard. The heartbeat
// and the questions stay open to all.
#include "app/WizardLink.h"

#include "app/ExportInfo.h"
#include "app/ExportMix.h"
#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "app/UploadWizardProcess.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "util/Files.h"
#include "util/Processes.h"

HWND g_hWizardHostWnd = nullptr;
CString g_szWizardUpdatePath;
int g_nWizardRelaunchMode = -1;

namespace {

constexpr LRESULT kAgrees = 9061;
constexpr int kTextMax = 4095;
constexpr int kRealAudioFormat = 0;
constexpr int kWindowsMediaFormat = 2;

// The link's message ids, registered at first use.
struct LinkMessages {
    UINT beginFarsend = ::RegisterWindowMessageA("KorvelBeginFarsend");
    UINT gotUpdatedWizard = ::RegisterWindowMessageA("KorvelGotUpdatedWizard");
    UINT shutDownNow = ::RegisterWindowMessageA("KorvelUpdateWizardShutDownNow");
    UINT shuttingDown = ::RegisterWindowMessageA("KorvelUpdateWizardShuttingDown");
    UINT exportGetName = ::RegisterWindowMessageA("KorvelExportGetName");
    UINT getPathname = ::RegisterWindowMessageA("KorvelGetPathname");
    UINT shutdownForUrlSpawn = ::RegisterWindowMessageA("KorvelShutdownForUrlSpawn");
    UINT hasPerformance = ::RegisterWindowMessageA("KorvelExportHasPreformanceData");
    UINT doExport = ::RegisterWindowMessageA("KorvelDoExport");
    UINT exportCompleted = ::RegisterWindowMessageA("KorvelExportCompleted");
};

const LinkMessages& Messages() {
    static const LinkMessages messages;
    return messages;
}

// True when window belongs to the wizard process the studio started.
bool FromOurWizard(LPARAM window) {
    if (!g_hWizardProcess || !::IsWindow((HWND)window)) return false;
    DWORD owner = 0;
    ::GetWindowThreadProcessId((HWND)window, &owner);
    return owner != 0 && owner == ::GetProcessId(g_hWizardProcess);
}

// The process of window when it runs the installed wizard program, opened
// to be watched; null otherwise.
HANDLE OpenInstalledWizard(LPARAM window) {
    if (!::IsWindow((HWND)window)) return nullptr;
    DWORD owner = 0;
    ::GetWindowThreadProcessId((HWND)window, &owner);
    const DWORD access = SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
    HANDLE process = owner ? ::OpenProcess(access, FALSE, owner) : nullptr;
    if (!process) return nullptr;
    const CString program = GetProcessProgramPath(process);
    if (!program.IsEmpty() && program.CompareNoCase(GetLongPath(GetFarsendPath())) == 0) return process;
    ::CloseHandle(process);
    return nullptr;
}

CString ReadText(LPARAM window) {
    char text[kTextMax + 1] = "";
    ::GetWindowTextA((HWND)window, text, sizeof text);
    return CString(text);
}

bool WizardEnded() {
    DWORD code = 0;
    return !::GetExitCodeProcess(g_hWizardProcess, &code) || code != STILL_ACTIVE;
}

void ForgetWizardProcess() {
    if (g_hWizardProcess) ::CloseHandle(g_hWizardProcess);
    g_hWizardProcess = nullptr;
}

void AcceptUpdatedWizard(HWND window, WPARAM mode, LPARAM textWindow) {
    const CString path = ReadText(textWindow);
    ::SendMessageA(g_hWizardHostWnd, Messages().shutDownNow, 0, 0);
    g_hWizardHostWnd = nullptr;
    g_szWizardUpdatePath = path;
    g_nWizardRelaunchMode = (int)mode;
    ::SetTimer(window, kWizardReplaceTimer, kWizardReplaceMs, nullptr);
}

// The studio's window, put away while the wizard ran, at the front again.
void BringStudioBack(HWND window) {
    ::EnableWindow(window, TRUE);
    ::ShowWindow(window, SW_SHOW);
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetActiveWindow(window);
    ::SetForegroundWindow(window);
}

// True when the downloaded wizard is not there (any more): no later tick
// could copy it.
bool UpdateGone(const CString& path) {
    if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// Copies the new wizard over the installed one; while it is locked the
// next tick tries again. A download that has gone is given up: the
// installed wizard starts again instead.
void ReplaceWizard(HWND window) {
    // A tick with no update waiting (a stray timer message) does nothing.
    if (g_szWizardUpdatePath.IsEmpty()) {
        ::KillTimer(window, kWizardReplaceTimer);
        return;
    }
    const bool gone = UpdateGone(g_szWizardUpdatePath);
    if (!gone && !CopyFileTo(g_szWizardUpdatePath, GetFarsendPath())) return;
    ::KillTimer(window, kWizardReplaceTimer);
    ::KillTimer(window, kWizardWatchTimer);
    if (!gone) ForceDeleteFile(g_szWizardUpdatePath);
    g_hWizardHostWnd = nullptr;
    ForgetWizardProcess();
    if (!LaunchUploadWizard(g_nWizardRelaunchMode)) BringStudioBack(window);
    g_nWizardRelaunchMode = -1;
    g_szWizardUpdatePath.Empty();
}

void WatchWizard(HWND window) {
    if (!WizardEnded()) return;
    ::KillTimer(window, kWizardWatchTimer);
    BringStudioBack(window);
    ForgetWizardProcess();
}

void WriteMixName(LPARAM textWindow) {
    CString name;
    if (g_pSong) name = g_pSong->m_title.Mid(g_pSong->m_title.ReverseFind('\\') + 1);
    ::SetWindowTextA((HWND)textWindow, name);
}

LRESULT HasPerformance() {
    if (!g_pSong || !g_pSong->m_sessions[0]) return 0;
    return g_pSong->m_sessions[0]->HasContent();
}

// Runs the export the wizard asked for and posts its result.
void DoExport(WPARAM wParam, LPARAM textWindow) {
    const CWizardExportRequest request = SplitExportRequest(ReadText(textWindow));
    CExportInfo info;
    info.title = request.title;
    info.author = request.artist;
    info.copyright = request.copyright;
    info.quality = HIWORD(wParam);
    int result = 0;
    if (g_pSong) {
        if (LOWORD(wParam) == kRealAudioFormat) result = ExportMixToRealAudio(request.path, &info);
        else if (LOWORD(wParam) == kWindowsMediaFormat) result = ExportMixToWindowsMedia(request.path, &info);
    }
    ::PostMessageA(g_hWizardHostWnd, Messages().exportCompleted, (WPARAM)result, 0);
}

}  // namespace

CWizardExportRequest SplitExportRequest(const char* text) {
    CString fields[4];
    int field = 0;
    for (const char* p = text; *p && field < 4;) {
        if (*p == '\t') {
            ++p;
            continue;
        }
        const char* end = p;
        while (*end && *end != '\t') ++end;
        fields[field++] = CString(p, (int)(end - p));
        p = end;
    }
    return {fields[0], fields[1], fields[2], fields[3]};
}

int IsWizardProcessRunning() { return g_hWizardProcess && !WizardEnded(); }

namespace {

// A wizard the user started: watched from now on as the studio's own.
bool AdoptInstalledWizard(HWND window, LPARAM wizardWindow) {
    if (IsWizardProcessRunning()) return false;
    HANDLE process = OpenInstalledWizard(wizardWindow);
    if (!process) return false;
    ForgetWizardProcess();
    g_hWizardProcess = process;
    ::SetTimer(window, kWizardWatchTimer, kWizardWatchMs, nullptr);
    return true;
}

}  // namespace

bool HandleWizardMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const LinkMessages& m = Messages();
    *result = 0;
    if (message == m.beginFarsend) {
        if (!FromOurWizard(lParam) && !AdoptInstalledWizard(window, lParam)) return true;
        g_hWizardHostWnd = (HWND)lParam;
        *result = kAgrees;
        return true;
    }
    if (message == m.gotUpdatedWizard) {
        if (!FromOurWizard(lParam)) return true;
        AcceptUpdatedWizard(window, wParam, lParam);
        *result = 1;
        return true;
    }
    if (message == WM_TIMER && wParam == kWizardReplaceTimer) ReplaceWizard(window);
    else if (message == WM_TIMER && wParam == kWizardWatchTimer) WatchWizard(window);
    else if (message == m.shuttingDown) {
        ::KillTimer(window, kWizardWatchTimer);
        ForgetWizardProcess();
    } else if (message == m.exportGetName) {
        WriteMixName(lParam);
        *result = kAgrees;
        return true;
    } else if (message == m.getPathname) {
        ::SetWindowTextA((HWND)lParam, GetModuleLongPath());
        *result = kAgrees;
        return true;
    } else if (message == m.shutdownForUrlSpawn) {
        return true;
    } else if (message == m.hasPerformance) {
        *result = HasPerformance();
        return true;
    } else if (message == m.doExport) {
        if (!FromOurWizard(lParam)) return true;
        DoExport(wParam, lParam);
    }
    return false;
}
