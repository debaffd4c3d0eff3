// The Directories page: the 16 deck folders, "All Tracks", Mixes, Export
// and the WAV recording folder.
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "common/WindowFont.h"
#include "model/Preferences.h"
#include "util/ContentCd.h"
#include "util/FolderPicker.h"

namespace {

// Targets 0 to 18 index m_fields.folders directly: the decks, then 16 for all tracks, 17 for mixes
// and 18 for export. The WAV folder, 19, has a field of its own, so it must not be used as an
// index.
constexpr int kAllTracks = 16;
constexpr int kWavTarget = 19;
constexpr int kTargetCount = 20;

}  // namespace

// The page edits copies in m_fields and writes them to the preferences in StoreSettings.
CDirectoriesTab::CDirectoriesTab() : COptionsPage(IDD_DIRECTORIES_OPTIONS, "Directories") {
    for (int i = 0; i < CPreferences::kFolderCount; ++i) m_fields.folders[i] = g_pPreferences->m_folders[i];
    m_fields.wavFolder = g_pPreferences->m_samplesFolder;
}

BOOL CDirectoriesTab::OnInitDialog() {
    SetWindowFontBold(GetDlgItem(IDC_FOLDER_TEXT), TRUE);
    for (int id = IDC_FIRST_TARGET; id < IDC_WAV_TARGET; ++id) CheckDlgButton(id, BST_UNCHECKED);
    // Refresh takes the target from the buttons, so this check is what makes all tracks the first
    // target shown.
    CheckDlgButton(IDC_ALL_TRACKS, BST_CHECKED);
    Refresh();
    return TRUE;
}

// Reads the checked button into the target and shows its folder. With no button checked the
// earlier target stays.
void CDirectoriesTab::Refresh() {
    if (!m_hWnd) return;
    for (int target = 0; target < kTargetCount; ++target)
        if (IsDlgButtonChecked(IDC_FIRST_TARGET + target) == BST_CHECKED) {
            m_fields.target = target;
            break;
        }
    const CString& folder = m_fields.target == kWavTarget ? m_fields.wavFolder : m_fields.folders[m_fields.target];
    FitPathToControl(folder, GetDlgItem(IDC_FOLDER_TEXT));
}

BOOL CDirectoriesTab::ChooseFolder(const CString& folder) {
    // Browse passes the picker's result straight in, and an empty one leaves the page unmodified.
    if (folder.IsEmpty()) return FALSE;
    if (m_fields.target == kWavTarget) {
        m_fields.wavFolder = folder;
    } else {
        m_fields.folders[m_fields.target] = folder;
        // All tracks fills its own entry and each deck's; a later pick for one deck leaves entry
        // 16 as it is.
        if (m_fields.target == kAllTracks)
            for (int deck = 0; deck < CPreferences::kTurntableFolders; ++deck) m_fields.folders[deck] = folder;
    }
    SetModified(TRUE);
    Refresh();
    return TRUE;
}

void CDirectoriesTab::Browse() {
    const CString& start = m_fields.target == kWavTarget ? m_fields.wavFolder : m_fields.folders[m_fields.target];
    ChooseFolder(BrowseForFolder(m_hWnd, start, IDS_PICK_DIRECTORY));
}

BOOL CDirectoriesTab::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const bool target = id >= IDC_FIRST_TARGET && id <= IDC_WAV_TARGET;
    if (target && code == BN_CLICKED) {
        Refresh();
        return TRUE;
    }
    // A double click on a target button is a shortcut for Browse.
    if ((target && code == BN_DOUBLECLICKED) || (id == IDC_BROWSE && code == BN_CLICKED)) {
        Browse();
        return TRUE;
    }
    return FALSE;
}

void CDirectoriesTab::StoreSettings() {
    for (int i = 0; i < CPreferences::kFolderCount; ++i) g_pPreferences->m_folders[i] = m_fields.folders[i];
    g_pPreferences->m_samplesFolder = m_fields.wavFolder;
    CopyPreferencesToSong();
}

// Changes only the fields, not the preferences. The CD's tracks folder wins; the content root's
// Tracks folder is used when GetCdTracksFolder gives nothing.
void CDirectoriesTab::SetDefaults() {
    const CString root = RegisteredContentRoot();
    const CString cdTracks = GetCdTracksFolder();
    const CString tracks = cdTracks.IsEmpty() ? root + "Tracks\\" : cdTracks;
    for (int i = 0; i <= kAllTracks; ++i) m_fields.folders[i] = tracks;
    m_fields.folders[17] = root + "Mixes\\";
    m_fields.folders[18] = root + "Export";
    m_fields.wavFolder = GetSamplesFolder();
}
