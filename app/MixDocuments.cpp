/*
 * Opens, loads and saves mixes, keeping one current song in g_pSong whose memory comes from
 * g_SongPool. Opening goes from OpenMix through OpenDocument, which discards the old song, and
 * LoadMixFile, which makes a song if needed and reads the file into it; when that fails an empty
 * mix takes its place. Saving goes through SaveMix, which hands over to SaveMixAs while the user
 * has not chosen a path, and SaveMixAs calls back once it has one. The song's modified flag is
 * cleared only after a successful write, and PromptSaveChanges relies on this to protect unsaved
 * work.
 */
#include "app/MixDocuments.h"

#include <cstdio>

#include "app/FileDialogs.h"
#include "app/MissingTracks.h"
#include "app/SaveTracksServices.h"
#include "app/StoreBeside.h"
#include "app/StudioGlobals.h"
#include "app/WaitCursor.h"
#include "common/PathNames.h"
#include "mfc/BoxSeam.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Preferences.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "render/SongUI.h"
#include "rooms/RoomServices.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#include "util/USBController.h"

namespace {

constexpr int kMixLoadBuffer = 16382;
constexpr int kMixStoreBuffer = 4096;
constexpr UINT kMixNotSavedText = 159;

// A path Save As proposed for a new mix and the user never chose: Save
// must ask again rather than write there.
CString g_proposedMixPath;

// False without a song UI, so code behind a true answer may use g_pSongUI unchecked.
bool InRoom(RoomCode room) { return g_pSongUI && g_pSongUI->m_room == room; }

void RedrawRemixRoom(int deck)
{
    if (!InRoom(kRoomRemixingStudio) || !g_pSong) return;
    g_pSongUI->ShowRemixRoom();
    g_pSongUI->DrawMixName();
    g_pSongUI->DrawTempo(g_pSong->GetTempo());
    g_pSong->SelectDeck(deck);
    g_pSongUI->RedrawTrackInfo();
}

void RepaintRoom()
{
    if (InRoom(kRoomRemixingStudio)) g_pSongUI->ShowRemixRoom();
    else if (InRoom(kRoomControlRoom)) g_pSongUI->ShowControlRoom();
}

CString WithBackslash(CString folder)
{
    if (folder.IsEmpty() || folder.Right(1) != "\\") folder += "\\";
    return folder;
}

CString FolderOfPath(const CString& path) { return path.Left(path.ReverseFind('\\') + 1); }

bool MakeSongIfNone()
{
    if (g_bHaveSong && g_pSong) return true;
    // A pool that already has memory is emptied and used again; it is reserved only the first
    // time.
    if (g_SongPool.GetNumBytes())
        g_SongPool.ResetPool();
    else if (!g_SongPool.ReserveMemoryPool(g_nSongPoolSize))
        return false;
    CVGlobal* previous = g_pCurrentPool;
    // Allocations follow g_pCurrentPool, so it points to the song's pool just while the song is
    // made and is then put back for everyone else.
    g_pCurrentPool = &g_SongPool;
    g_pSong = new CSong;
    g_pCurrentPool = previous;
    return g_pSong != nullptr;
}

// Reads the song; the message id of a failed read, 0 when it was read.
UINT ReadSong(CFile& file)
{
    CArchive ar(&file, CArchive::load, kMixLoadBuffer);
    // Cleared so that LoadMixFile can tell a read that ended without an exception but produced no
    // document.
    g_pSong->m_documentRead = 0;
    // "Cancel All" holds for the rest of this mix only.
    g_bCancelAllMissingTracks = FALSE;
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_SongPool;
    UINT failure = 0;
    try {
        g_pSong->Serialize(ar);
        ar.Close();
    } catch (CException* error) {
        if (dynamic_cast<CArchiveException*>(error)) failure = 27;
        else if (dynamic_cast<CMemoryException*>(error)) failure = 26;
        else failure = 20;
        // The exception was caught by pointer and has to be released through Delete. Abort then
        // closes the archive without throwing again, and both paths go on to restore the pool.
        error->Delete();
        ar.Abort();
    }
    g_pCurrentPool = previous;
    g_bCancelAllMissingTracks = FALSE;
    return failure;
}

}  // namespace

// The first match in table order wins, and the text may stand anywhere in the path:
// "D:\Old.mix\index.txt" counts as a mix because ".MIX" is tested before "INDEX.TXT".
int DocumentKindOf(const char* path)
{
    CString upper(path);
    upper.MakeUpper();
    static const struct {
        const char* text;
        int kind;
    } kKinds[] = {{".MIX", kDocMix},         {".PLT", kDocPlatter},   {".SNG", kDocSong},  {".MID", kDocMidi},
                  {"SETTINGS.TXT", kDocSettings}, {"NAMES.TXT", kDocSettings}, {"INDEX.TXT", kDocIndex}};
    for (const auto& entry : kKinds)
        if (upper.Find(entry.text) >= 0) return entry.kind;
    return kDocNone;
}

int ClassifyDocument(const char* path) { return DocumentKindOf(path) == kDocMix ? LoadMixFile(path) : 0; }

int LoadMixFile(const char* path)
{
    if (!g_bGraphicsLoaded) {
        MessageBoxById(25);
        return 0;
    }
    if (!MakeSongIfNone()) {
        MessageBoxById(26);
        return 0;
    }
    // The song gets its window, UI and synth before the file is read into it.
    g_pSong->SetMainWindow(g_pMainWnd, g_hMainWnd);
    g_pSong->SetSongUI(g_pSongUI);
    g_pSong->SetSynth(g_pSynth);
    g_bHaveSong = TRUE;

    CFile file;
    // A file that cannot be opened gives no message here; the song made above stays current and
    // the caller sees 0.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        RedrawRemixRoom(0);
        return 0;
    }
    // The picture shown with a mix lies beside it under the same name, so Party.mix goes with
    // Party.bmp.
    CString picture(path);
    ReplaceExtension(picture, "bmp");
    if (g_pSongUI) g_pSongUI->ShowBitmapFile(picture);
    UINT failure = 0;
    // A mix saved with its tracks beside it names them relative to its folder.
    g_SongServices.mixFolder = FolderOfPath(path);
    {
        WaitCursor wait;
        failure = ReadSong(file);
        if (!failure && !g_pSong->m_documentRead) failure = 26;
    }
    // Closes the file without throwing, and before a message box could keep it open while waiting
    // for the user.
    file.Abort();
    if (failure) {
        MessageBoxById(failure);
        return 0;
    }
    // Has to come before the next test, which reads the flag. A file of version 33 with content in
    // session 0 loses its slot presets; version 34 keeps the stored setting.
    if (g_pSong->GetFileVersion() < 34 && g_pSong->GetSession(0).HasContent()) g_pSong->m_useSlotPresets = 0;
    if (g_pSong->m_useSlotPresets && g_pDSPPresets) g_pDSPPresets->ReloadSlots();
    g_pSong->m_mixPath = path;
    // The path now names a real file, so Save may write to it without asking.
    g_proposedMixPath.Empty();
    RedrawRemixRoom(6);
    return 1;
}

int OpenDocument(const char* path)
{
    g_USBController.SuspendMessaging(0);
    // The song is deleted while its pool is still intact, and only then is the pool reset. A song
    // whose tempo is still the default is kept and read into again.
    if (g_bHaveSong && g_pSong && !g_pSong->m_tempoIsDefault) {
        delete g_pSong;
        g_pSong = nullptr;
        g_SongPool.ResetPool();
        g_bHaveSong = FALSE;
        if (g_pDSPPresets) g_pDSPPresets->ClearRecording();
    }
    // Set before loading, because the search for missing tracks looks in this folder while the mix
    // is being read.
    std::snprintf(g_szMixFolder, sizeof g_szMixFolder, "%s", FolderOfPath(path).GetString());
    g_bFileDialogOpen = FALSE;
    RepaintRoom();
    if (InRoom(kRoomEditingStudio)) ShowEditorRoom();
    // Controller messages are held back during the load and let through again at the end, whatever
    // the result.
    g_USBController.SuspendMessaging(1);
    int result = ClassifyDocument(path);
    if (result == 1) {
        if (InRoom(kRoomRemixingStudio)) g_pSongUI->DrawMixName();
    } else {
        NewMix(InRoom(kRoomEditingStudio) ? 0 : 1);
        result = 0;
    }
    if (g_bHaveSong && g_pSong) g_pSong->m_prefs.m_folders[17] = g_szMixFolder;
    g_USBController.SuspendMessaging(0);
    return result;
}

int OpenMix()
{
    // A save that failed also comes back as IDCANCEL, so the current mix is given up only when it
    // was saved, unchanged or declined.
    if (g_bHaveSong && g_pSong && g_pSong->m_modified && PromptSaveChanges() == IDCANCEL) return 0;
    LoadDefaultScratchSettings();
    FileDialogRequest request;
    request.owner = g_hMainWnd;
    request.defaultExt = "mix";
    request.flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.filter = "Mix Files (*.mix)|*.mix||";
    if (g_pPreferences) request.initialFolder = g_pPreferences->m_folders[17];
    FileDialogChoice choice;
    if (!RunFileDialog(request, choice)) return 0;
    return OpenDocument(choice.path);
}

int SaveMix()
{
    if (!g_bHaveSong || !g_pSong) return 0;
    // SaveMixAs stores the chosen path and clears the proposal before it calls back, so this test
    // then fails and the two do not call each other endlessly.
    if (g_pSong->m_mixPath.IsEmpty() || g_pSong->m_mixPath == g_proposedMixPath) return SaveMixAs(0);
    // The tracks go first, and any result but 0 stops the save before the mix file is touched.
    const int tracksSaved = g_pSong->SaveTracksWithMix();
    if (tracksSaved != 0) {
        // Some failures are the user's own choice or say nothing of their
        // own: the mix left unwritten is always told.
        MessageBoxById(kMixNotSavedText);
        return 0;
    }
    StoreResult result;
    {
        WaitCursor wait;
        result = StoreBeside(g_pSong->m_mixPath, [](CArchive& ar) { g_pSong->Serialize(ar); }, kMixStoreBuffer);
    }
    if (result.outcome == StoreOutcome::CannotOpen) {
        CString text;
        text.Format(LoadResString(156).GetString(), g_pSong->m_mixPath.GetString());
        MessageBoxText(text);
        return 0;
    }
    if (result.outcome == StoreOutcome::WriteFailed) {
        MessageBoxById(result.failureText);
        return 0;
    }
    // Reached only when neither failure above occurred, so a failed save keeps the changes marked.
    g_pSong->m_modified = 0;
    return 1;
}

UINT_PTR CALLBACK SaveMixHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (!g_pSong) return 0;
    // A reference into the song's preferences: a click on the box takes effect at once and stays
    // even if the dialog is then cancelled.
    WORD& mode = g_pSong->m_prefs.m_saveTracksWithMix;
    if (message == WM_INITDIALOG) {
        ::CheckDlgButton(dialog, kCopySoundsCheckBox, mode == 3 ? BST_CHECKED : BST_UNCHECKED);
        NotifyDialogDriver(kSaveMixTemplate, ::GetParent(dialog));
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kCopySoundsCheckBox) {
        // The box knows only 3 and 0. Another mode, such as 1, is shown unticked and becomes 3 at
        // the first click.
        mode = mode == 3 ? 0 : 3;
        return 1;
    }
    return 0;
}

int SaveMixAs(int)
{
    if (!g_pSong) return 0;
    if (g_pSong->HasNoTracks()) {
        MessageBoxById(51);
        return 0;
    }
    if (g_pSong->m_mixPath.IsEmpty()) {
        // With the folder "D:\Music" and the title "Party" this proposes "D:\Music\My
        // Mixes\Party.mix". If the dialog is cancelled the path stays in the song, and the copy in
        // g_proposedMixPath lets SaveMix see that nobody chose it.
        g_pSong->m_mixPath = WithBackslash(g_szMixFolder) + "My Mixes\\" + g_pSong->m_title + ".mix";
        g_proposedMixPath = g_pSong->m_mixPath;
    }
    FileDialogRequest request;
    request.save = true;
    request.owner = g_hMainWnd;
    request.title = LoadResString(86);
    request.filter = "Mix Files (*.mix)|*.mix|Platter Files (*.plt)|*.plt||";
    request.initialName = g_pSong->m_mixPath;
    // A mix with session content but no performance is offered the preferences' mix folder
    // instead, under the same file name.
    if (!g_pSong->m_hasPerformance && g_pSong->GetSession(0).HasContent() && g_pPreferences)
        request.initialName = WithBackslash(g_pPreferences->m_folders[17]) + "My Mixes\\" + GetPathFileName(g_pSong->m_mixPath);
    request.flags = OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                 OFN_OVERWRITEPROMPT;
    request.defaultExt = "mix";
    request.templateId = kSaveMixTemplate;
    request.hook = SaveMixHookProc;
    FileDialogChoice choice;
    if (!RunFileDialog(request, choice)) return 0;
    RepaintRoom();
    g_pSong->m_mixPath = choice.path;
    // Needed even when the user accepts the proposed name, as SaveMix would otherwise send the
    // command back here.
    g_proposedMixPath.Empty();
    g_pSong->SetFolderFromPath(choice.path);
    // Only the last extension is cut, so "Live.v2.mix" gives the title "Live.v2".
    const int dot = choice.fileTitle.ReverseFind('.');
    g_pSong->m_title = dot >= 0 ? choice.fileTitle.Left(dot) : choice.fileTitle;
    // Set ahead of SaveMix, so the tracks and the mix are written with it; mode 1 alone turns the
    // track effects off.
    g_pSong->m_saveTrackEffects = g_pSong->m_prefs.m_saveTracksWithMix != 1;
    const int written = SaveMix();
    if (g_pSongUI) g_pSongUI->DrawMixName();
    // Keeps the text up to the last backslash: a folder "D:\Music\My Mixes" would give
    // "D:\Music\", to which the next proposal adds "My Mixes\" again.
    std::snprintf(g_szMixFolder, sizeof g_szMixFolder, "%s", FolderOfPath(g_pSong->m_folder).GetString());
    return written;
}

int PromptSaveChanges(int)
{
    if (!g_bHaveSong || !g_pSong || !g_pSong->m_modified) return IDNO;
    CString text;
    const CString name = g_pSong->m_title.Mid(g_pSong->m_title.ReverseFind('\\') + 1);
    text.Format(LoadResString(50).GetString(), name.GetString());
    // The controller is silenced while the question is open and restored before the answer is
    // looked at, so each way out leaves it running.
    g_USBController.SuspendMessaging(1);
    const int answer = ShowMessageBox(g_hMainWnd, text, g_szAppCaption, MB_ICONWARNING | MB_YESNOCANCEL);
    g_USBController.SuspendMessaging(0);
    // Any answer other than Yes or No, including 0 from a box that could not be shown, counts as
    // Cancel and keeps the changes.
    if (answer != IDYES) return answer == IDNO ? IDNO : IDCANCEL;
    // Only a written file ends the question; anything else keeps the changes.
    if (!SaveMixAs(0)) return IDCANCEL;
    g_pSong->m_modified = 0;
    return IDYES;
}
