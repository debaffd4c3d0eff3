// A deck's default track folder that is missing: the questions by the kind
// of drive it is on, and a new folder for every entry that shared it.
#include "app/MissingTracks.h"

#include "app/MainWindow.h"
#include "app/ShellDocuments.h"
#include "app/TrackLoadingResources.h"
#include "mfc/BoxSeam.h"
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "model/Song.h"
#include "util/Files.h"
#include "util/FolderPicker.h"
#include "util/ResStrings.h"

namespace {

// Empty until SetDriveTypeQuery installs a replacement; as long as it is, DriveTypeOf asks
// Windows.
std::function<UINT(const char*)>& DriveTypeQuery()
{
    static std::function<UINT(const char*)> query;
    return query;
}

UINT DriveTypeOf(const char* root) { return DriveTypeQuery() ? DriveTypeQuery()(root) : ::GetDriveTypeA(root); }

int AskBox(UINT textId, const CString& folder, UINT type)
{
    CString text;
    text.Format(LoadResString(textId).GetString(), folder.GetString());
    return ShowMessageBox(g_hMainWnd, text, g_szAppCaption, type);
}

// Asks for the missing folder's disk; 1 once the folder is there, 0 when
// the user gave up (and, through wantsBrowse, whether to browse instead).
int AskForFolder(const CString& folder, UINT driveType, int& wantsBrowse)
{
    wantsBrowse = 0;
    if (driveType == DRIVE_REMOVABLE || driveType == DRIVE_CDROM) {
        // Retry looks for the folder again after each answer, so a disk put in late is found;
        // Cancel leads on to the separate browse question. The other drive kinds ask about
        // browsing in their one box.
        while (AskBox(IDS_FOLDER_MISSING_REMOVABLE, folder, MB_ICONINFORMATION | MB_RETRYCANCEL) == IDRETRY)
            if (IsExistingFolder(folder)) return 1;
        wantsBrowse = AskBox(IDS_BROWSE_FOR_TRACK_FOLDER, CString(), MB_ICONQUESTION | MB_YESNO) == IDYES;
    } else if (driveType == DRIVE_REMOTE) {
        wantsBrowse = AskBox(IDS_FOLDER_MISSING_NETWORK, folder, MB_ICONQUESTION | MB_YESNO) == IDYES;
    } else {
        wantsBrowse = AskBox(IDS_FOLDER_MISSING_ON_DISK, folder, MB_ICONQUESTION | MB_YESNO) == IDYES;
    }
    return 0;
}

}  // namespace

void SetDriveTypeQuery(std::function<UINT(const char* root)> query) { DriveTypeQuery() = std::move(query); }

// Returns 1 when the deck's folder exists or a new one was chosen, and 0 without a song, for a
// deck out of range or when the user gives up.
int CheckDefaultTrackDirectory(int deck)
{
    if (!g_pSong || deck < 0 || deck >= CSong::kDecks) return 0;
    CPreferences& prefs = g_pSong->m_prefs;
    const CString folder = prefs.m_folders[deck];
    if (IsExistingFolder(folder)) return 1;
    // Marks the entries that hold the missing path, this deck's among them. If decks 0, 2 and 5
    // share it, one choice moves all three.
    bool sharing[CPreferences::kFolderCount] = {};
    for (int i = 0; i < CPreferences::kFolderCount; ++i) sharing[i] = prefs.m_folders[i] == folder;
    UINT driveType = DRIVE_FIXED;
    // Only a path with a drive letter is looked up, by its root such as "D:\"; a network path that
    // starts with two backslashes gets the fixed-disk question.
    if (folder.GetLength() > 1 && folder[1] == ':') driveType = DriveTypeOf(folder.Left(3));
    int wantsBrowse = 0;
    if (AskForFolder(folder, driveType, wantsBrowse)) return 1;
    if (!wantsBrowse) return 0;
    if (g_hMainWnd) ::UpdateWindow(g_hMainWnd);
    CString start = folder;
    if (start.IsEmpty())
        start = IsExistingFolder(g_PreferenceDefaults.tracksFolder) ? g_PreferenceDefaults.tracksFolder
                                                                     : g_PreferenceDefaults.contentRoot;
    const CString chosen = BrowseForFolder(g_hMainWnd, start, IDS_CHOOSE_TRACK_FOLDER);
    if (chosen.IsEmpty() || chosen == "\\") return 0;
    for (int i = 0; i < CPreferences::kFolderCount; ++i)
        if (sharing[i]) prefs.m_folders[i] = chosen;
    // The change was made in the song's preferences; the program's own copy takes it here, before
    // saving.
    if (g_pPreferences) g_pPreferences->CopyFrom(prefs);
    SavePreferences();
    return 1;
}
