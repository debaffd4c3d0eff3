/*
 * Runs the Export Mix command from the choice dialog to the finished export. ExportMix either
 * launches the upload wizard or goes on to ExportToFile, which checks that there is something to
 * export, asks for a name and hands it to the exporter matching the extension. The last choice and
 * the filter index are globals, so they outlast the dialogs.
 */
#include "app/ExportMix.h"

#include <windows.h>

#include "app/ExportChoiceDialog.h"
#include "app/ExportSaveDialog.h"
#include "app/MainWindow.h"
#include "app/StudioGlobals.h"
#include "app/UploadWizardProcess.h"
#include "app/WaitCursor.h"
#include "app/WavExporter.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#include "util/USBController.h"

int g_nLastExportChoice = 0;
int g_nExportFilterIndex = 1;
CExportInfo* g_pExportInfo = nullptr;

namespace {

constexpr UINT kCannotExport = 52;
constexpr UINT kNothingExported = 1574;

// Dispatch of a chosen name; 0 only for a failed WAV export, which skips
// the final redisplay.
int ExportToChosenFile(const CString& path, CExportInfo& info)
{
    // The extension decides, not the type selected in the dialog: a name ending in .wma goes to
    // Windows Media even with the RealAudio filter chosen.
    switch (ExportTypeOfPath(path)) {
    case ExportType::Wav:
        return ExportMixToWav(path);
    case ExportType::RealAudio:
        ExportMixToRealAudio(path, &info);
        return 1;
    case ExportType::WindowsMedia:
        ExportMixToWindowsMedia(path, &info);
        return 1;
    case ExportType::SoundFont:
        ExportMixToSoundFont(path);
        return 1;
    case ExportType::Track:
        ExportMixToTrackFile(path);
        return 1;
    case ExportType::None:
        break;
    }
    MessageBoxById(kNothingExported);
    return 0;
}

int ExportToFile()
{
    // A song, a loaded deck and content in session 0 are all needed; the checks run in this order
    // because the later ones dereference g_pSong.
    if (!g_pSong || !HasLoadedDeck(*g_pSong) || !g_pSong->GetSession(0).HasContent()) {
        MessageBoxById(kCannotExport);
        return 0;
    }
    CExportInfo info;
    CString path;
    if (!RunExportSaveDialog(ProposedExportName(g_pSong->m_title), info, path)) return 0;
    // A 0 here skips both the redraw of the mix name and the clearing of g_bFileDialogOpen.
    if (!ExportToChosenFile(path, info)) return 0;
    if (g_pSongUI) g_pSongUI->DrawMixName();
    g_bFileDialogOpen = FALSE;
    return 1;
}

// Back to the Control Room after a file the rooms may have to show again.
int ShowControlRoom()
{
    if (!g_pSongUI) return 0;
    g_pSongUI->ShowControlRoom();
    return 1;
}

}  // namespace

bool HasLoadedDeck(const CSong& song)
{
    for (int deck = 0; deck < CSong::kDecks; ++deck) {
        const CTrk* track = song.GetDeckTrack(deck);
        // A deck may have no track at all, so the pointer is tested before IsLoaded.
        if (track && track->IsLoaded()) return true;
    }
    return false;
}

ExportType ExportTypeOfPath(const CString& path)
{
    const int dot = path.ReverseFind('.');
    // A dot followed by a backslash belongs to a folder: "C:\My.Mixes\song" has its last dot in
    // "My.Mixes" and yields None, not an extension of ".Mixes\song".
    if (dot < 0 || path.Find('\\', dot) >= 0) return ExportType::None;
    // Mid keeps the dot, which is why the table's extensions start with one.
    const CString extension = path.Mid(dot);
    struct Known {
        const char* extension;
        ExportType type;
    };
    static const Known known[] = {{".wav", ExportType::Wav},
                                  {".rm", ExportType::RealAudio},
                                  {".wma", ExportType::WindowsMedia},
                                  {".sf2", ExportType::SoundFont},
                                  {".trk", ExportType::Track}};
    for (const Known& k : known)
        if (extension.CompareNoCase(k.extension) == 0) return k.type;
    return ExportType::None;
}

CString ProposedExportName(const CString& songTitle)
{
    const int dot = songTitle.ReverseFind('.');
    return dot < 0 ? songTitle : songTitle.Left(dot + 1);
}

CString WavEstimateText(DWORD bytes, const char* languageSuffix)
{
    // For 10584000 bytes this gives 28 seconds, 10335 kilobytes and about 10.09 megabytes. Integer
    // division drops the fractions, and the floors of 1 keep an empty or tiny render from showing
    // zero.
    DWORD seconds = bytes / 367001;
    if (seconds < 1) seconds = 1;
    DWORD kilobytes = bytes / 1024;
    if (kilobytes < 1) kilobytes = 1;
    const double megabytes = kilobytes / 1024.0;
    const CString format = LoadResString(89);
    CString text;
    // The French table's sentence names the seconds first.
    if (languageSuffix && lstrcmpiA(languageSuffix, "_fra") == 0)
        text.Format(format, static_cast<int>(seconds), megabytes);
    else
        text.Format(format, megabytes, static_cast<int>(seconds));
    return text;
}

int ExportMix()
{
    CExportChoiceDialog dialog(g_nLastExportChoice);
    // Messaging is suspended only while the dialog is up, and resumed before the answer is tested
    // so that a cancel resumes it too.
    g_USBController.SuspendMessaging(1);
    const INT_PTR answer = dialog.DoModal();
    g_USBController.SuspendMessaging(0);
    if (answer != IDOK) return 0;
    // Stored only after OK, so a cancelled dialog leaves the previous choice for next time.
    g_nLastExportChoice = dialog.GetChoice();
    if (g_nLastExportChoice == 1) {
        if (!LaunchUploadWizard(1)) {
            MessageBoxText("Can't launch upload wizard!");
            return 0;
        }
        return 1;
    }
    return ExportToFile();
}

int ExportMixToWav(const CString& path)
{
    CWavExporter exporter;
    return exporter.Export(g_pSong, path);
}

int ExportMixToSoundFont(const CString&)
{
    if (g_pSongUI) g_pSongUI->RedrawRoom();
    { WaitCursor wait; }
    return ShowControlRoom();
}

int ExportMixToTrackFile(const CString& path)
{
    if (g_pSongUI) g_pSongUI->RedrawRoom();
    {
        // The scope ends the wait cursor before the Control Room is shown.
        WaitCursor wait;
        ExportMixAsTrack(path);
    }
    return ShowControlRoom();
}
