/*
 * Keeps the global preferences and performance settings in step with their files and the engine.
 * Saving goes from the globals to disk and then to the engine; restoring factory settings fills
 * the globals from defaults and the default performance file, then applies them. The performance
 * object may be absent, and both paths then stop after the preferences part. The launch and prompt
 * helpers at the end report to the user themselves.
 */
#include "app/OptionsSettings.h"

#include "app/MainWindow.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "app/OptionsResources.h"
#include "mfc/Dialog.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "model/Song.h"
#include "util/MessageBoxes.h"
#include "util/Registry.h"
#include "util/USBController.h"

#include <cstdio>

// No separator is inserted after the start folder, so g_szStartFolder has to end with a backslash
// itself.
CString PerformanceSettingsPath(const char* folderName, const char* name) {
    return CString(g_szStartFolder) + folderName + "\\" + name;
}

CString RegisteredContentRoot() {
    CString root = ReadProductRegistryString("Path", "", g_PreferenceDefaults.contentRoot);
    // The backslash matters because callers append directly: "D:\Music" becomes "D:\Music\", and
    // "Mixes\" then gives "D:\Music\Mixes\". An empty root becomes a single backslash.
    if (root.IsEmpty() || root.Right(1) != "\\") root += "\\";
    return root;
}

void SaveOptionSettings() {
    SavePreferences();
    if (!g_pPerformance) return;
    // The preferences choose the file to write; Default.pfm stands in when there are none.
    const CString name = g_pPreferences ? g_pPreferences->m_performanceFile : CString("Default.pfm");
    SavePerformanceSettings(PerformanceSettingsPath("Drivers", name), g_pPerformance);
    g_pPerformance->ApplyToEngine();
}

void RestoreFactorySettings() {
    CPreferences& prefs = *g_pPreferences;
    prefs.SetDefaults();
    for (int deck = 0; deck < CPreferences::kTurntableFolders; ++deck)
        prefs.m_folders[deck] = g_PreferenceDefaults.tracksFolder;
    const CString root = RegisteredContentRoot();
    prefs.m_folders[17] = root + "Mixes\\";
    prefs.m_folders[18] = root + "Export\\";
    prefs.m_performanceFile = "Default.pfm";
    const CString path = PerformanceSettingsPath("drivers", "Default.pfm");
    // The global path is updated even without a performance object, so it agrees with the file
    // name just put into the preferences.
    std::snprintf(g_szPerformancePath, sizeof g_szPerformancePath, "%s", path.GetString());
    if (!g_pPerformance) return;
    LoadPerformanceSettings(path, g_pPerformance);
    g_pPerformance->ApplyToEngine();
}

void CopyPreferencesToSong() {
    if (g_pSong && g_pPreferences) g_pSong->m_prefs.CopyFrom(*g_pPreferences);
}

int LaunchProgram(const char* program) {
    // Quoted, so a path with spaces names one program ("C:\Program
    // Files\x.exe" would otherwise start C:\Program.exe when there is one).
    const CString quoted = program[0] == '"' ? CString(program) : "\"" + CString(program) + "\"";
    if (::WinExec(quoted, SW_SHOW) >= 32) return 1;
    CString format;
    format.LoadString(IDS_LAUNCH_FAILED);
    CString text;
    // The message shows the path as the caller passed it, without the quotes added for WinExec.
    text.Format(format, program);
    MessageBoxText(text);
    return 0;
}

namespace {

class CMissingDirectoryDialog : public CDialog {
public:
    explicit CMissingDirectoryDialog(const char* path) : CDialog(IDD_MISSING_DIRECTORY, g_pMainWnd) {
        // The dialog keeps its own copy, cut to 259 characters if longer; a null path shows as
        // empty text.
        std::snprintf(m_path, sizeof m_path, "%s", path ? path : "");
    }

protected:
    BOOL OnInitDialog() override {
        SetDlgItemText(IDC_MISSING_PATH, m_path);
        CenterWindowOnScreen(m_hWnd);
        return TRUE;
    }
    void OnOK() override { EndDialog(0); }
    void OnCancel() override { EndDialog(0); }

private:
    char m_path[260];
};

}  // namespace

int ShowMissingDirectoryPrompt(const char* path) {
    g_USBController.SuspendMessaging(1);
    CMissingDirectoryDialog dialog(path);
    dialog.DoModal();
    g_USBController.SuspendMessaging(0);
    return 0;
}
