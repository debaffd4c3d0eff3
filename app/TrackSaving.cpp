/*
 * Writes the current track to its file. Each save command passes a serializing callback to one
 * helper, which stores it at the track's path, reports a failure in a message box and returns 1 or
 * 0. The commands find their track through a global pointer, so saving a given track means
 * swapping that pointer for the length of the call. Save As changes the path first and then runs
 * one of the same commands.
 */
#include "app/TrackSaving.h"

#include "app/FileDialogs.h"
#include "app/StoreBeside.h"
#include "app/StudioGlobals.h"
#include "app/TrackFiles.h"
#include "app/WaitCursor.h"
#include "model/Trk.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

CTrk* g_pCurrentTrack = nullptr;

namespace {

bool HaveTrackToSave() { return g_bTrackSelected && g_pCurrentTrack && !g_pCurrentTrack->IsEmpty(); }

int StoreTrack(const StoreBody& body)
{
    StoreResult result;
    {
        // The inner block ends the wait cursor's life before a message box can open.
        WaitCursor wait;
        result = StoreBeside(g_pCurrentTrack->GetPathName(), body);
    }
    if (result.outcome == StoreOutcome::CannotOpen) MessageBoxById(34);
    if (result.outcome == StoreOutcome::WriteFailed) MessageBoxById(result.failureText);
    return result.Stored() ? 1 : 0;
}

}  // namespace

int SaveCurrentTrack()
{
    if (!HaveTrackToSave()) return 0;
    CTrk* track = g_pCurrentTrack;
    return StoreTrack([track](CArchive& ar) { track->Serialize(ar); });
}

int SaveTrack(CTrk* track)
{
    // SaveCurrentTrack applies its own checks, so an empty track, or one passed while
    // g_bTrackSelected is off, returns 0 without a write.
    CTrk* const previous = g_pCurrentTrack;
    g_pCurrentTrack = track;
    const int saved = SaveCurrentTrack();
    g_pCurrentTrack = previous;
    return saved;
}

int SaveTrackFromOriginal()
{
    if (!HaveTrackToSave()) return 0;
    CTrk* track = g_pCurrentTrack;
    const CString originalPath = track->GetOriginalPath().IsEmpty() ? track->GetPathName() : track->GetOriginalPath();
    CTrk* original = LoadTrack(originalPath, 0, nullptr);
    if (!original) {
        MessageBoxText(LoadResString(33) + originalPath + LoadResString(32));
        return 0;
    }
    // The callback reads the samples out of the original, so that track must stay alive until the
    // store has finished.
    const int saved = StoreTrack([track, original](CArchive& ar) { track->SerializeWithSamples(ar, *original); });
    original->DeleteContents();
    delete original;
    return saved;
}

CString ProposedTrackName(const CTrk& track)
{
    const CString name = track.GetFileName();
    if (!track.IsMadeFromWave()) return name;
    const int dot = name.ReverseFind('.');
    // "beat.wav" becomes "beat.trk"; a name without a dot just gets the extension added.
    return (dot >= 0 ? name.Left(dot) : name) + ".trk";
}

int SaveTrackAs(int plain)
{
    if (!g_pCurrentTrack) return 0;
    FileDialogRequest request;
    request.save = true;
    request.owner = g_hMainWnd;
    request.defaultExt = "trk";
    request.initialName = ProposedTrackName(*g_pCurrentTrack);
    request.flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.filter = "Track Files (*.trk)|*.trk||";
    request.initialFolder = g_pCurrentTrack->GetFolder();
    FileDialogChoice choice;
    if (!RunFileDialog(request, choice)) return 0;
    const CString previousPath = g_pCurrentTrack->GetPathName();
    const CString previousTitle = g_pCurrentTrack->GetTitle();
    // StoreTrack writes to the track's own path, so the chosen one has to be set before the save
    // runs.
    g_pCurrentTrack->SetPathName(choice.path);
    const int saved = plain ? SaveCurrentTrack() : SaveTrackFromOriginal();
    // A track whose save failed keeps the file it has; a mix saved later
    // must not point at one never written.
    if (!saved) {
        g_pCurrentTrack->SetPathName(previousPath);
        g_pCurrentTrack->SetTitle(previousTitle);
    }
    return saved;
}
