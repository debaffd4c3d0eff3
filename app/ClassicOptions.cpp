/*
 * Runs the one-page options dialog over the studio's global preferences. Opening it copies the
 * switches into a shared working state, and clicks change only those copies until OK or Save
 * Defaults writes them back, passes the preferences to the song and turns the effects on or off.
 * Folder picks go into the preferences as soon as a folder opens, so Cancel restores them from the
 * song's copy. Launcher buttons leave a result code in the state and close through the OK path, so
 * changes are stored then too.
 */
#include "app/ClassicOptions.h"

#include "app/EffectPresets.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "mixer/Synth.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "model/Song.h"
#include "rooms/FileLists.h"
#include "rooms/Recorder.h"
#include "util/ContentCd.h"
#include "util/MessageBoxes.h"

#include <cctype>
#include <cstring>
#include <cstdio>

namespace {

constexpr int kTrackBubbles = 1052, kHelpBubbles = 1159, kPrioritize = 1429, kAutoPanning = 1114;
constexpr int kLongRelease = 1200, kLoopMixes = 1427, kRealTimePitch = 1419, kTempoWavePitch = 1420;
constexpr int kEnableSwev = 1426, kVideoRam = 1158;
// Radio ids map to targets by subtracting 1086: 1086 gives deck 0, 1102 gives 16 for all tracks,
// 1103 gives 17 for export and 1104 gives 18 for mixes.
constexpr int kFirstTarget = 1086, kLastTarget = 1104, kExportButton = 1103, kMixesButton = 1104;
constexpr int kFolderText = 1043, kFolderList = 1041, kDriveList = 1076;
constexpr int kVolumeEdit = 1350, kCdEdit = 1351, kEditorEdit = 1352;
constexpr int kBrowseEditor = 1342, kGain = 1414, kSilenceTrim = 1415;
constexpr int kVolumeLaunch = 1416, kCdLaunch = 1417, kEditorLaunch = 1418, kDetails = 1203;
constexpr int kFactoryDefaults = 1117, kSaveDefaults = 1118;
constexpr char kFoldersOnly[] = "e";

// The dialog's working state for the program run.
struct ClassicState {
    int result = 0;
    // Copies of the preferences that clicks flip. cutAtStop holds the opposite of its box: long
    // release checked means 0.
    int trackBubbles = 0, helpBubbles = 0, autoPanning = 0, cutAtStop = 0, effects = 0, prioritize = 0;
    int target = kClassicMixes;
    // The listed folder, kept with a closing backslash so that an entry name can be appended
    // directly.
    CString folder;
    char drives[32] = "";
    int driveCount = 0;
    int selectedDrive = 0;
} g_classic;

CString ContentRoot() { return g_PreferenceDefaults.contentRoot; }

// Mixes and export trade places here: target 18 (mixes) lives in entry 17 and target 17 (export)
// in entry 18, so a target must not index m_folders directly. All tracks reads the first deck's
// entry to stand for the whole group.
CString& TargetFolder(int target) {
    CPreferences& prefs = *g_pPreferences;
    if (target == kClassicAllTracks) return prefs.m_folders[0];
    if (target == kClassicExport) return prefs.m_folders[18];
    if (target == kClassicMixes) return prefs.m_folders[17];
    return prefs.m_folders[target];
}

void StoreForTarget(int target, const CString& folder) {
    CPreferences& prefs = *g_pPreferences;
    if (target == kClassicAllTracks) {
        for (int deck = 0; deck < CPreferences::kTurntableFolders; ++deck) prefs.m_folders[deck] = folder;
    } else {
        TargetFolder(target) = folder;
    }
}

bool ListFolder(HWND dialog, const CString& folder) {
    return FillFileListBox(dialog, kFolderList, folder, kFoldersOnly, 0, kFolderText) != 0;
}

// A folder that starts with no listed drive letter, such as a network path, leaves the box as it
// was.
void SelectCurrentDrive(HWND dialog) {
    if (g_classic.folder.IsEmpty()) return;
    const char letter = (char)std::toupper((unsigned char)g_classic.folder[0]);
    for (int i = 0; i < g_classic.driveCount; ++i)
        if (g_classic.drives[i] == letter) {
            g_classic.selectedDrive = i;
            char text[3] = {letter, ':', 0};
            ::SendDlgItemMessageA(dialog, kDriveList, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)text);
        }
}

// The current folder always closes with a backslash: entries are appended
// to it, and without one a listing would show the folder's own entry in
// its parent (the factory folders and the folder picker give none).
CString AsFolder(const CString& folder) {
    // An empty path stays empty; adding a backslash would turn it into the root of the current
    // drive.
    return folder.IsEmpty() || folder.Right(1) == "\\" ? folder : folder + "\\";
}

// Lists folder, or names it in the prompt and lists fallback instead.
void ShowFolder(HWND dialog, const CString& folder, const CString& fallback) {
    // Only the working folder moves to the fallback; the preference keeps the missing path until
    // the user opens a folder or changes the drive.
    if (ListFolder(dialog, AsFolder(folder))) {
        g_classic.folder = AsFolder(folder);
    } else {
        ShowMissingDirectoryPrompt(folder);
        g_classic.folder = AsFolder(fallback);
        ListFolder(dialog, g_classic.folder);
    }
    SelectCurrentDrive(dialog);
}

void LoadShadows() {
    const CPreferences& prefs = *g_pPreferences;
    g_classic.trackBubbles = prefs.m_showTrackNames;
    g_classic.helpBubbles = prefs.m_showTips;
    g_classic.autoPanning = prefs.m_autoPanning;
    g_classic.cutAtStop = prefs.m_cutSamplesOnStop;
    g_classic.effects = prefs.m_enableRealTimeEffects;
    g_classic.prioritize = prefs.m_soundCpuPriority;
}

// Runs when the dialog opens and again after Factory Defaults, so it resets the working state and
// reads the preferences afresh. The drive box must be empty at that point, because the letters are
// appended.
void Initialise(HWND dialog) {
    g_classic.result = 0;
    g_classic.selectedDrive = 0;
    LoadShadows();
    const CPreferences& prefs = *g_pPreferences;
    ::CheckDlgButton(dialog, kVideoRam, g_pPerformance ? g_pPerformance->m_useDisplayCardRam : 0);
    ::SetDlgItemTextA(dialog, kEditorEdit, prefs.m_soundEditor);
    ::SetDlgItemTextA(dialog, kVolumeEdit, prefs.m_volumeControl);
    ::SetDlgItemTextA(dialog, kCdEdit, prefs.m_cdPlayer);
    ::CheckDlgButton(dialog, kTrackBubbles, g_classic.trackBubbles ? 1 : 0);
    ::CheckDlgButton(dialog, kHelpBubbles, g_classic.helpBubbles ? 1 : 0);
    ::CheckDlgButton(dialog, kAutoPanning, g_classic.autoPanning ? 1 : 0);
    ::CheckDlgButton(dialog, kLongRelease, g_classic.cutAtStop == 0 ? 1 : 0);
    ::CheckDlgButton(dialog, kEnableSwev, g_classic.effects ? 1 : 0);
    ::CheckDlgButton(dialog, kPrioritize, g_classic.prioritize ? 1 : 0);
    ::CheckDlgButton(dialog, kLoopMixes, prefs.m_loopMixes ? 1 : 0);
    g_classic.target = kClassicMixes;
    ::CheckRadioButton(dialog, kFirstTarget, kLastTarget, kMixesButton);
    g_classic.driveCount = ListDriveLetters(g_classic.drives);
    for (int i = 0; i < g_classic.driveCount; ++i) {
        char text[3] = {g_classic.drives[i], ':', 0};
        ::SendDlgItemMessageA(dialog, kDriveList, CB_ADDSTRING, 0, (LPARAM)text);
    }
    ShowFolder(dialog, prefs.m_folders[17], ContentRoot());
    ::SetFocus(::GetDlgItem(dialog, kFolderList));
    ::CheckDlgButton(dialog, kRealTimePitch, g_bRealTimePitchChanges ? 1 : 0);
    ::CheckDlgButton(dialog, kTempoWavePitch, g_bTempoChangesWavePitch ? 1 : 0);
    CenterWindowOnScreen(dialog);
}

void ChooseTarget(HWND dialog, int id) {
    ::CheckRadioButton(dialog, kFirstTarget, kLastTarget, id);
    g_classic.target = id - kFirstTarget;
    const CString root = ContentRoot();
    if (id == kExportButton) {
        g_classic.target = kClassicExport;
        ShowFolder(dialog, g_pPreferences->m_folders[18], root + "Export\\");
    } else if (id == kMixesButton) {
        g_classic.target = kClassicMixes;
        ShowFolder(dialog, g_pPreferences->m_folders[17], root + "Mixes\\");
    } else {
        ShowFolder(dialog, TargetFolder(g_classic.target), root);
    }
}

CString DialogText(HWND dialog, int id) {
    char text[MAX_PATH] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The list gives three kinds of entry: one with a colon is taken as a drive and becomes its root,
// "..\" goes up one level, and the rest are appended to the current folder.
void OpenSelectedFolder(HWND dialog) {
    char entry[MAX_PATH] = "";
    GetFileListSelection(dialog, entry, sizeof entry, kFolderList);
    CString next;
    if (std::strchr(entry, ':')) {
        next = CString(entry) + "\\";
    } else if (std::strcmp(entry, "..\\") == 0) {
        if (!ClassicParentFolder(g_classic.folder, next)) {
            MessageBoxById(IDS_CANT_CHANGE_DRIVES);
            return;
        }
    } else {
        next = g_classic.folder + entry;
    }
    // The list is filled before anything is stored, so a folder that cannot be opened never
    // reaches the preferences.
    if (!ListFolder(dialog, next)) {
        MessageBoxById(IDS_CANT_OPEN_FOLDER);
        return;
    }
    g_classic.folder = next;
    StoreForTarget(g_classic.target, next);
}

// Tries up to three folders in turn: the target's usual folder on the new drive, that drive's
// root, and finally the folder shown before, with the drive box set back to match it.
void ChangeDrive(HWND dialog) {
    const int index = (int)::SendDlgItemMessageA(dialog, kDriveList, CB_GETCURSEL, 0, 0);
    char text[8] = "";
    if (index < 0 || ::SendDlgItemMessageA(dialog, kDriveList, CB_GETLBTEXT, index, (LPARAM)text) == CB_ERR) return;
    const char letter = text[0];
    char root[4] = {letter, ':', '\\', 0};
    CString candidate = ClassicDriveFolder(g_classic.target, letter, IsCdRomPath(root) != 0, ContentRoot());
    if (!ListFolder(dialog, candidate)) {
        candidate = root;
        if (!ListFolder(dialog, candidate)) {
            MessageBoxById(IDS_CANT_OPEN_FOLDER);
            candidate = g_classic.folder;
            ListFolder(dialog, candidate);
            SelectCurrentDrive(dialog);
        }
    }
    StoreForTarget(g_classic.target, candidate);
    g_classic.folder = candidate;
}

void BrowseSoundEditor(HWND dialog) {
    FileDialogRequest request;
    request.owner = g_hMainWnd;
    request.filter.LoadString(IDS_EDITOR_FILTER);
    request.defaultExt = "*.*";
    request.initialFolder = ContentRoot();
    request.flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    FileDialogChoice choice;
    if (RunFileDialog(request, choice)) ::SetDlgItemTextA(dialog, kEditorEdit, choice.path);
}

// Shared by OnOk and OnSaveDefaults, which must call it before they copy or save the preferences.
// Folders are absent because StoreForTarget has already written them.
void StoreShadowsAndPrograms(HWND dialog) {
    CPreferences& prefs = *g_pPreferences;
    prefs.m_autoPanning = g_classic.autoPanning;
    prefs.m_showTrackNames = g_classic.trackBubbles;
    prefs.m_showTips = g_classic.helpBubbles;
    prefs.m_cutSamplesOnStop = (WORD)g_classic.cutAtStop;
    prefs.m_enableRealTimeEffects = g_classic.effects;
    prefs.m_soundCpuPriority = g_classic.prioritize;
    prefs.m_soundEditor = DialogText(dialog, kEditorEdit);
    prefs.m_volumeControl = DialogText(dialog, kVolumeEdit);
    prefs.m_cdPlayer = DialogText(dialog, kCdEdit);
}

// More than 45 MB: room for the effect pool.
bool EnoughMemoryForEffects() {
    // GlobalMemoryStatusEx fails unless dwLength is set first, and a failed call counts as too
    // little memory. The limit is 45 * 1024 * 1024 = 47,185,920 bytes.
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    return ::GlobalMemoryStatusEx(&status) && status.ullTotalPhys > 45ull * 1024 * 1024;
}

// checkMemory is true for OK and false for Save Defaults. Without the check, CreateDSPPresets
// still applies its own 45 MB test before it gives the pool a size.
void ApplyEffects(bool checkMemory) {
    if (g_classic.effects) {
        if (g_pSynth) g_pSynth->DSPEnable();
        if (!g_pEffectPool && (!checkMemory || EnoughMemoryForEffects())) CreateDSPPresets(1);
    } else {
        if (g_pSynth) g_pSynth->DSPDisable();
        if (g_pEffectPool) CreateDSPPresets(0);
    }
}

void SetMixFolder() {
    std::snprintf(g_szMixFolder, sizeof g_szMixFolder, "%s", g_pPreferences->m_folders[17].GetString());
}

// The preferences are completed before CopyPreferencesToSong, since anything stored later would be
// missing from the song's copy, which OnCancel relies on the next time.
void OnOk(HWND dialog) {
    g_bRealTimePitchChanges = ::IsDlgButtonChecked(dialog, kRealTimePitch) == BST_CHECKED;
    g_bTempoChangesWavePitch = ::IsDlgButtonChecked(dialog, kTempoWavePitch) == BST_CHECKED;
    g_pPreferences->m_loopMixes = ::IsDlgButtonChecked(dialog, kLoopMixes) == BST_CHECKED;
    StoreShadowsAndPrograms(dialog);
    CopyPreferencesToSong();
    if (g_pPerformance) {
        g_pPerformance->m_useDisplayCardRam = ::IsDlgButtonChecked(dialog, kVideoRam) == BST_CHECKED;
    }
    ApplyEffects(true);
    SetMixFolder();
    ::EndDialog(dialog, g_classic.result);
}

// Stores the switches as OnOk does and also saves the preferences and the performance settings. It
// ends with 0, so no program is started afterwards.
void OnSaveDefaults(HWND dialog) {
    g_pPreferences->m_loopMixes = ::IsDlgButtonChecked(dialog, kLoopMixes) == BST_CHECKED;
    StoreShadowsAndPrograms(dialog);
    SavePreferences();
    CopyPreferencesToSong();
    if (g_pPerformance) {
        g_pPerformance->m_useDisplayCardRam = ::IsDlgButtonChecked(dialog, kVideoRam) == BST_CHECKED;
        SavePerformanceSettings(PerformanceSettingsPath("Drivers", g_pPreferences->m_performanceFile), g_pPerformance);
        g_pPerformance->ApplyToEngine();
    }
    ApplyEffects(false);
    SetMixFolder();
    ::EndDialog(dialog, 0);
}

// Puts back the folders that StoreForTarget changed while the dialog was open. The switches need
// no undo, because only their copies were flipped.
void OnCancel(HWND dialog) {
    if (g_pSong)
        for (int i = 0; i < CPreferences::kFolderCount; ++i) g_pPreferences->m_folders[i] = g_pSong->m_prefs.m_folders[i];
    ::EndDialog(dialog, 0);
}

// Posts IDOK instead of ending the dialog itself, so OnOk stores the settings and then closes with
// this result.
void Launch(HWND dialog, int result) {
    g_classic.result = result;
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Null sends OnCommand on to its switch. Boxes without a copy, such as loop mixes, are read from
// their buttons when the settings are stored.
int* ShadowOf(int id) {
    switch (id) {
    case kLongRelease: return &g_classic.cutAtStop;
    case kHelpBubbles: return &g_classic.helpBubbles;
    case kTrackBubbles: return &g_classic.trackBubbles;
    case kAutoPanning: return &g_classic.autoPanning;
    case kEnableSwev: return &g_classic.effects;
    case kPrioritize: return &g_classic.prioritize;
    default: return nullptr;
    }
}

BOOL OnCommand(HWND dialog, int id, int code) {
    if (id >= kFirstTarget && id <= kLastTarget && code == BN_CLICKED) {
        ChooseTarget(dialog, id);
        return TRUE;
    }
    if (int* shadow = ShadowOf(id)) {
        *shadow = !*shadow;
        return TRUE;
    }
    switch (id) {
    case kFolderList:
        if (code == LBN_DBLCLK) OpenSelectedFolder(dialog);
        return TRUE;
    case kDriveList:
        if (code == CBN_SELCHANGE) ChangeDrive(dialog);
        return TRUE;
    case kBrowseEditor: BrowseSoundEditor(dialog); return TRUE;
    case kGain: ShowGainOptions(); return TRUE;
    case kSilenceTrim: ShowTrimSilenceOptions(); return TRUE;
    case kVolumeLaunch: Launch(dialog, kRunVolumeControl); return TRUE;
    case kDetails: Launch(dialog, kShowSoundCardSettings); return TRUE;
    case kCdLaunch: Launch(dialog, kRunCdPlayer); return TRUE;
    case kEditorLaunch: Launch(dialog, kRunSoundEditor); return TRUE;
    case kFactoryDefaults:
        // The restored values have to be in place before Initialise copies them, and the drive
        // letters must go or each would be listed twice.
        RestoreFactorySettings();
        ::SendDlgItemMessageA(dialog, kDriveList, CB_RESETCONTENT, 0, 0);
        Initialise(dialog);
        return TRUE;
    case kSaveDefaults: OnSaveDefaults(dialog); return TRUE;
    case IDOK: OnOk(dialog); return TRUE;
    case IDCANCEL: OnCancel(dialog); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

// For "C:\Music\Sets\" the trimmed text is "C:\Music\Sets", its last backslash is at index 8, and
// the first 9 characters, "C:\Music\", are the parent. "C:\" trims to "C:", which has none, so the
// call fails and parent keeps its value.
bool ClassicParentFolder(const CString& folder, CString& parent) {
    if (folder.IsEmpty()) return false;
    const CString trimmed = folder.Left(folder.GetLength() - 1);
    const int slash = trimmed.ReverseFind('\\');
    if (slash < 0) return false;
    parent = trimmed.Left(slash + 1);
    return true;
}

// Builds the path first and then overwrites its first character with the new drive letter: content
// root "C:\Studio\", target mixes and letter D on a hard disk give "D:\Studio\Mixes\". The A in
// the CD paths only holds the place for that letter. Export ignores cdRom.
CString ClassicDriveFolder(int target, char letter, bool cdRom, const CString& contentRoot) {
    CString folder;
    if (target == kClassicExport)
        folder = contentRoot + "Export\\";
    else if (target == kClassicMixes)
        folder = cdRom ? CString("A:\\Korvel Technologies\\Mixes\\") : contentRoot + "Mixes\\";
    else
        folder = cdRom ? CString("A:\\Korvel Technologies\\Tracks\\") : contentRoot + "Tracks\\";
    if (!folder.IsEmpty()) folder.SetAt(0, letter);
    return folder;
}

INT_PTR CALLBACK ClassicOptionsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        Initialise(dialog);
        NotifyDialogDriver(IDD_CLASSIC_OPTIONS, dialog);
        // FALSE tells Windows to keep the focus that Initialise set on the folder list.
        return FALSE;
    }
    if (msg == WM_COMMAND) return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    return FALSE;
}

INT_PTR RunClassicOptionsDialog() {
    return ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_CLASSIC_OPTIONS), g_hMainWnd,
                             &ClassicOptionsDlgProc, 0);
}
