/*
 * Finds a track whose stored path no longer leads to a file, going from cheap guesses to slow
 * searches and then to the user. FindMissingTrack tries a few direct paths, then the folders held
 * by g_TrackFinder, then perhaps a whole drive, and after that loops around a dialog until a track
 * is found or the user skips it. A track found by a search or by browsing has its folder put at
 * the front of the finder's list and saved, which helps the next lookup. The dialog's choices live
 * in file-level variables and so carry over from one missing track to the next.
 */
#include "app/MissingTracks.h"

#include <cctype>

#include "app/FileDialogs.h"
#include "app/FileFinder.h"
#include "app/MainWindow.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "app/TrackLoadingResources.h"
#include "mfc/BoxSeam.h"
#include "mfc/Dialog.h"
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "model/Song.h"
#include "util/ContentCd.h"
#include "util/Files.h"
#include "util/FolderPicker.h"
#include "util/Processes.h"
#include "util/ResStrings.h"
#include "util/WindowHelpers.h"

BOOL g_bCancelAllMissingTracks = FALSE;

namespace {

// The studio-wide state of the Missing Track File dialog.
int g_alwaysFullSearch = 0;
// Makes the first dialog of the run start with the full-search box ticked; later dialogs show what
// the previous one left.
int g_firstMissingDialog = 1;
char g_fullSearchDrive = 'C';
// Index into the dialog's drive list, -1 until the first dialog has picked a default.
int g_fullSearchDriveIndex = -1;
int g_fullSearchRequested = 0;

// Without a backslash ReverseFind gives -1, so the whole text is the name here and FolderOf
// returns an empty string.
CString FileNameOf(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1); }

CString FolderOf(const CString& path) { return path.Left(path.ReverseFind('\\') + 1); }

// Overwrites the first character, so the path must not be empty and must start with a drive
// letter: "C:\Tracks\" with drive 'E' becomes "E:\Tracks\".
CString WithDrive(const char* path, char drive)
{
    CString text(path);
    text.SetAt(0, drive);
    return text;
}

// The free-space figure itself is unused; the call fails when the drive has no readable disc, and
// that is the answer wanted.
int CdRootReadable()
{
    const char root[] = {g_ContentCdDrive, ':', '\\', '\0'};
    ULARGE_INTEGER free = {};
    return ::GetDiskFreeSpaceExA(root, &free, nullptr, nullptr) ? 1 : 0;
}

// Each successful search passes through RememberTrackFolder, so the other tracks of the same mix
// are looked for in that folder first.
int SearchWith(CFileFinder& finder, const char* path, CString& found)
{
    if (!finder.Find(path, found, 1)) return 0;
    RememberTrackFolder(found);
    return 1;
}

void PrepareTrackFinder()
{
    // The saved folder list is read only while the finder is still empty; the standard folders and
    // the content CD's folders are added on each call, as the CD may have changed.
    if (g_TrackFinder.GetFolderCount() == 0) g_TrackFinder.LoadPaths(TrackFinderMapPath());
    g_TrackFinder.ExcludeRecycleBins();
    g_TrackFinder.AddDirectory(g_PreferenceDefaults.tracksFolder, 1);
    g_TrackFinder.AddDirectory(g_PreferenceDefaults.contentRoot + "Mixes\\", 1);
    const CString cdTracks = GetCdTracksFolder();
    if (!cdTracks.IsEmpty()) g_TrackFinder.AddDirectory(cdTracks, 1);
    if (CdRootReadable()) {
        g_TrackFinder.AddDirectory(WithDrive("C:\\Korvel Studio\\Tracks\\", g_ContentCdDrive), 1);
        g_TrackFinder.AddDirectory(WithDrive("C:\\Korvel Velmaro\\Tracks\\", g_ContentCdDrive), 1);
    }
}

int FullDiskSearch(const char* path, CString& found)
{
    // A finder of its own keeps the drive's root out of g_TrackFinder, whose list is written to
    // disk; only the folder of a hit gets there.
    CFileFinder whole;
    const char root[] = {g_fullSearchDrive, ':', '\\', '\0'};
    whole.AddDirectory(root, 1);
    return SearchWith(whole, path, found);
}

int CdSearch(const char* path, CString& found)
{
    CFileFinder cd;
    if (CdRootReadable()) {
        // Each call puts its folder at the front, so the last one added, Tracks, leads the list,
        // and the root of the CD added below comes after all three.
        cd.AddDirectoryFront(WithDrive("C:\\Korvel Studio\\Tracks\\", g_ContentCdDrive), 1);
        cd.AddDirectoryFront(WithDrive("C:\\Korvel Velmaro\\Tracks\\", g_ContentCdDrive), 1);
        cd.AddDirectoryFront(WithDrive("C:\\Tracks\\", g_ContentCdDrive), 1);
    }
    const char root[] = {g_ContentCdDrive, ':', '\\', '\0'};
    cd.AddDirectory(root, 1);
    return SearchWith(cd, path, found);
}

// "Missing Track File!": 2 Manual Browse, 1 Full Disk Search, 3 Try Again,
// 0 Skip or Cancel All.
class CMissingTrackDialog : public CDialog {
public:
    explicit CMissingTrackDialog(const char* path) : CDialog(IDD_MISSING_TRACK_FILE, g_hMainWnd), m_path(path) {}

protected:
    BOOL OnInitDialog() override
    {
        if (g_firstMissingDialog) {
            g_firstMissingDialog = 0;
            g_alwaysFullSearch = 1;
        }
        CheckDlgButton(IDC_MISSING_ALWAYS_FULL, g_alwaysFullSearch ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemText(IDC_MISSING_TRACK_PATH, m_path);
        FillDrives();
        CenterWindowOnScreen(m_hWnd);
        return TRUE;
    }
    void OnOK() override { Finish(2); }
    void OnCancel() override { Finish(0); }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        const int id = LOWORD(wParam);
        if (id == IDC_MISSING_DRIVES && HIWORD(wParam) == CBN_SELCHANGE) {
            g_fullSearchDriveIndex =
                static_cast<int>(::SendMessageA(GetDlgItem(IDC_MISSING_DRIVES), CB_GETCURSEL, 0, 0));
            return TRUE;
        }
        if (id == IDC_MISSING_FULL_SEARCH) {
            // With an index outside the list the drive letter chosen earlier stays in force.
            if (g_fullSearchDriveIndex >= 0 && g_fullSearchDriveIndex < static_cast<int>(m_drives.GetLength()))
                g_fullSearchDrive = m_drives[g_fullSearchDriveIndex];
            Finish(1);
            return TRUE;
        }
        if (id == IDC_MISSING_CANCEL_ALL) {
            g_bCancelAllMissingTracks = TRUE;
            Finish(0);
            return TRUE;
        }
        if (id == IDC_MISSING_TRY_AGAIN) {
            Finish(3);
            return TRUE;
        }
        return FALSE;
    }

private:
    void FillDrives()
    {
        char letters[27] = {};
        ListDriveLetters(letters);
        m_drives = letters;
        HWND box = GetDlgItem(IDC_MISSING_DRIVES);
        for (int i = 0; i < m_drives.GetLength(); ++i) {
            const char entry[] = {m_drives[i], ':', '\0'};
            ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        // Runs until a default has been chosen once. With the drives "CDE" and a mix folder on d:,
        // the letter is upper-cased to 'D' and the index is 1; a drive that is not listed also
        // falls back to index 1.
        if (g_fullSearchDriveIndex < 0) {
            const char mixDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(g_szMixFolder[0])));
            const int at = m_drives.Find(mixDrive);
            g_fullSearchDriveIndex = at >= 0 ? at : 1;
        }
        ::SendMessageA(box, CB_SETCURSEL, g_fullSearchDriveIndex, 0);
    }
    // The buttons all close the dialog through here, so the tick box is stored whichever answer is
    // given, Skip included.
    void Finish(int result)
    {
        g_alwaysFullSearch = IsDlgButtonChecked(IDC_MISSING_ALWAYS_FULL) == BST_CHECKED;
        EndDialog(result);
    }

    CString m_path;
    CString m_drives;
};

int AskAboutMissingTrack(const char* path)
{
    CMissingTrackDialog dialog(path);
    const INT_PTR answer = dialog.DoModal();
    PumpMessages(nullptr);
    // DoModal gives a negative value when the dialog could not be shown; this counts as Skip and
    // so ends the caller's loop.
    return answer < 0 ? 0 : static_cast<int>(answer);
}

int QuickCandidates(const CString& path, CString& found)
{
    if (FileExistsOnDrive(path)) {
        found = path;
        return 1;
    }
    const CString name = FileNameOf(path);
    // A path without a folder skips this guess; one with a folder is tried by its bare name in the
    // current mix's folder.
    if (path.Find('\\') >= 0) {
        const CString candidate = CString(g_szMixFolder) + name;
        if (FileExistsOnDrive(candidate)) {
            found = candidate;
            return 1;
        }
    }
    // Keeps the part below the first "Tracks" in the path: "C:\Old\Tracks\House\kick.trk" is tried
    // as "House\kick.trk" under the present tracks folder.
    const int tracks = path.Find("Tracks");
    const int slash = tracks >= 0 ? path.Find('\\', tracks) : -1;
    if (slash >= 0) {
        const CString candidate = g_PreferenceDefaults.tracksFolder + path.Mid(slash + 1);
        CheckTracksCdPresent();
        if (FileExistsOnDrive(candidate)) {
            found = candidate;
            return 1;
        }
    }
    return 0;
}

}  // namespace

CString TrackFinderMapPath() { return GetProgramFolder() + "\\drivers\\TrackFinderMap.txt"; }

int FindMissingTrack(const char* pathText, CString& found)
{
    const CString path(pathText);
    const CString program = GetProgramFolder();
    // Each lookup starts from the program's own drive; the Full Disk Search button may change it
    // for the following passes.
    if (!program.IsEmpty()) g_fullSearchDrive = program[0];
    if (QuickCandidates(path, found)) return 1;
    // After "Cancel All" the rest of the mix is neither searched for nor
    // asked about: the user has given up on its missing tracks.
    if (g_bCancelAllMissingTracks) {
        found.Empty();
        return 0;
    }
    PrepareTrackFinder();
    for (;;) {
        g_TrackFinder.ClearSearched();
        if (SearchWith(g_TrackFinder, path, found)) return 1;
        // A request by button is good for one search, so it is cleared before the search starts,
        // while the tick box asks for a full search in every pass.
        if (g_fullSearchRequested || g_alwaysFullSearch) {
            g_fullSearchRequested = 0;
            if (FullDiskSearch(path, found)) return 1;
        }
        const int answer = AskAboutMissingTrack(path);
        if (answer == 2) {
            // The variable serves as the dialog's starting folder and then receives the chosen
            // file. After a cancelled browse the loop searches again and returns to the question.
            found = g_PreferenceDefaults.contentRoot;
            if (BrowseForTrack(found, FileNameOf(path))) {
                RememberTrackFolder(found);
                return 1;
            }
        } else if (answer == 1) {
            g_fullSearchRequested = 1;
        } else if (answer == 3) {
            if (CdSearch(path, found)) return 1;
            g_fullSearchRequested = 0;
            g_TrackFinder.ClearSearched();
        } else {
            break;
        }
    }
    // A cancelled browse may have left the content folder in here, which the caller must not take
    // for a track.
    found.Empty();
    return 0;
}

void RememberTrackFolder(const char* foundPath)
{
    const CString folder = FolderOf(foundPath);
    g_TrackFinder.AddDirectoryFront(folder, 1);
    const int tracks = folder.Find("\\Tracks\\");
    // 8 is the length of "\Tracks\". For "D:\Music\Tracks\House\" the match is at 8 and the end at
    // 16, with 6 characters left over, so "D:\Music\Tracks\" goes in front as well. A file
    // directly in Tracks adds no second folder.
    const int end = tracks + 8;
    if (tracks >= 0 && folder.GetLength() - end > 1) g_TrackFinder.AddDirectoryFront(folder.Left(end), 1);
    g_TrackFinder.SavePaths(TrackFinderMapPath());
}

int BrowseForTrack(CString& folder, const char* fileName)
{
    FileDialogRequest request;
    request.owner = g_hMainWnd;
    request.filter = "Track and Wav files (*.trk or *.wav)|*.trk;*.wav||";
    request.initialName = fileName;
    request.initialFolder = folder;
    request.title.Format(LoadResString(IDS_BROWSE_FOR_TRACK).GetString(), FileNameOf(fileName).GetString());
    request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    FileDialogChoice choice;
    const int chosen = RunFileDialog(request, choice);
    PumpMessages(nullptr);
    // Cancelling leaves the caller's folder text as it was.
    if (!chosen) return 0;
    folder = choice.path;
    return 1;
}

namespace {

class CMissingTrackPrompt : public CDialog {
public:
    explicit CMissingTrackPrompt(const char* path) : CDialog(IDD_MISSING_TRACK_PROMPT, g_hMainWnd), m_path(path) {}

protected:
    BOOL OnInitDialog() override
    {
        SetDlgItemText(IDC_MISSING_PROMPT_PATH, m_path);
        CenterWindowOnScreen(m_hWnd);
        return TRUE;
    }

private:
    CString m_path;
};

}  // namespace

int ShowMissingTrackPrompt(const char* path)
{
    CMissingTrackPrompt prompt(path);
    return prompt.DoModal() == IDOK ? 1 : 0;
}
