/*
 * Turns a path into a track ready to play, and a track back into a file. LoadTrackEx is the
 * centre: it builds or reads the track, settles its pitch and time ratios for a target tempo with
 * FollowTempo, renders them and may then apply effects. LoadTrack, LoadTrackWithEffects and
 * ReloadTrack call it with different settings. A failed load deletes the half-made track and gives
 * null. InstallTrackFileServices hands these functions to the song code through g_SongServices, so
 * it has to run before a song uses them.
 */
#include "app/TrackFiles.h"

#include "app/MissingTracks.h"

#include <algorithm>

#include "app/SaveTracksServices.h"
#include "app/ShellDocuments.h"
#include "app/StoreBeside.h"
#include "app/StudioGlobals.h"
#include "app/WaitCursor.h"
#include "common/FileExtension.h"
#include "common/PathNames.h"
#include "fxoffline/DSPRenderer.h"
#include "mfc/BoxSeam.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "model/Trk.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#include "util/StatusLine.h"

namespace {

// Puts the current pool back whatever way a load ends.
class PoolRestore {
public:
    PoolRestore() : m_pool(g_pCurrentPool) {}
    ~PoolRestore() { g_pCurrentPool = m_pool; }
    PoolRestore(const PoolRestore&) = delete;
    PoolRestore& operator=(const PoolRestore&) = delete;

private:
    CVGlobal* m_pool;
};

// Ends the status line's animation on every exit when a window shows it.
class LoadingStatus {
public:
    explicit LoadingStatus(CWnd* parent) : m_shown(parent != nullptr)
    {
        if (m_shown) ShowLoadingTrackStatus(parent);
    }
    ~LoadingStatus()
    {
        if (m_shown) EndStatusAnimation();
    }
    LoadingStatus(const LoadingStatus&) = delete;
    LoadingStatus& operator=(const LoadingStatus&) = delete;

private:
    bool m_shown;
};

// The track's pitch and time settings as the file keeps them.
double PitchRatio(const CTrk& t) { return t.GetLoadOption(2); }
double TimeRatio(const CTrk& t) { return t.GetLoadOption(3); }
int PitchFollows(const CTrk& t) { return t.GetLoadFlag(2); }
int TimeFollows(const CTrk& t) { return t.GetLoadFlag(3); }
// Slot 2 is pitch and slot 3 is time, both among the load options (the ratios) and among the load
// flags (whether each follows the tempo).
void SetRatioSettings(CTrk& t, double pitch, double time, int pitchFollows, int timeFollows)
{
    t.SetLoadOption(2, pitch);
    t.SetLoadOption(3, time);
    t.SetLoadFlag(2, pitchFollows);
    t.SetLoadFlag(3, timeFollows);
}

bool IsSoundFilePath(const char* path)
{
    CString upper(path);
    upper.MakeUpper();
    const int dot = upper.ReverseFind('.');
    // Looks only from the last dot on, so "a.wav" and "a.wave" match but "a.wav.trk" does not.
    return dot >= 0 && upper.Mid(dot).Find(".WAV") >= 0;
}

// The result is a message number and is never 0, so LoadTrackFile can use 0 for "no failure".
UINT ReadFailureText(CException* error)
{
    if (dynamic_cast<CArchiveException*>(error)) return 132;
    if (dynamic_cast<CMemoryException*>(error)) return 133;
    return 20;
}

// The sign of soundFileTempo picks the meaning. Above 0 it is the file's own tempo; below 0 it is
// a length in beats, so -16 means 16 beats; at 0 the file is taken to be at the wanted tempo, or
// at 120 if that is 0 too. The 120 goes back through the reference, so LoadTrackEx then aims for
// it as well.
CTrk* BuildFromSoundFile(const char* path, int flags, float& tempo, float soundFileTempo)
{
    PoolRestore pool;
    CTrk* track = new CTrk;
    if (!track) return nullptr;
    if (flags) track->UseSharedPool();
    int result;
    if (soundFileTempo == 0.0f) {
        if (tempo == 0.0f) tempo = 120.0f;
        result = track->CreateFromWaveAtTempo(path, tempo, 1);
    } else if (soundFileTempo < 0.0f) {
        // Capped at 65535, the largest count a WORD holds.
        const float beats = std::min(-soundFileTempo, 65535.0f);
        result = track->CreateFromWave(path, static_cast<WORD>(beats), 1);
    } else {
        result = track->CreateFromWaveAtTempo(path, soundFileTempo, 1);
    }
    if (result == 0) return track;
    track->DeleteContents();
    delete track;
    return nullptr;
}

// Renders the applied ratios; false when memory ran out (message shown).
bool RenderRatios(CTrk& track, CWnd* progressParent)
{
    CDSPRenderer renderer;
    if (!progressParent) renderer.SetShowProgress(0);
    // A ratio of exactly 1.0 skips its pass. On failure the track may already be pitch-shifted,
    // and the caller has to delete it.
    if (track.GetAppliedPitchRatio() != 1.0 && renderer.PitchShift(&track, track.GetAppliedPitchRatio()) != 0) {
        MessageBoxById(130);
        return false;
    }
    if (track.GetAppliedTimeRatio() != 1.0 && renderer.TimeStretch(&track, track.GetAppliedTimeRatio(), 1) != 0) {
        MessageBoxById(131);
        return false;
    }
    return true;
}

}  // namespace

// A ratio is the old tempo over the new one: with pitch following, time not following and a time
// ratio of 1.0, going from 120 to 100 gives pitch 1.2. If both follow, pitch takes the whole
// change and time stays as given. A ratio that needs no change keeps its given value and is not
// reset to 1.0.
FollowTempoRatios FollowTempo(float trackTempo, float target, double pitch, double time, int pitchFollows,
                              int timeFollows)
{
    FollowTempoRatios ratios{pitch, time};
    bool pitchChanged = false;
    if (pitchFollows) {
        // A time ratio that does not follow has its own effect on the tempo, so it is taken out
        // first: 120 at a time ratio of 1.5 sounds as 80, and a target of 100 then gives pitch
        // 0.8.
        const double x = timeFollows ? trackTempo : trackTempo / time;
        if (x != target && x > 0) {
            ratios.pitch = x / target;
            pitchChanged = true;
        }
    }
    if (!pitchChanged && timeFollows) {
        const double x = pitchFollows ? trackTempo : trackTempo / pitch;
        if (x != target && x > 0) ratios.time = x / target;
    }
    return ratios;
}

double AppliedTimeRatio(double time)
{
    // Negated because each comparison with NaN is false; a plain "less than" test would let NaN
    // through std::min. A ratio of 10 comes out as 8.
    if (!(time >= kMinAppliedTimeRatio)) return kMinAppliedTimeRatio;  // NaN too
    return std::min(time, kMaxAppliedTimeRatio);
}

// Gives null without a message when the file cannot be opened or a sound file cannot be built; a
// failure while reading an archive shows one.
CTrk* LoadTrackFile(const char* path)
{
    PoolRestore pool;
    if (HasExtension(path, "wav")) {
        CTrk* track = new CTrk;
        if (!track) return nullptr;
        if (track->CreateFromWave(path, 4, 1) == 0) return track;
        track->DeleteContents();
        delete track;
        return nullptr;
    }
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return nullptr;
    CTrk* track = new CTrk;
    if (!track) return nullptr;
    UINT failure = 0;
    {
        // The inner block destroys the archive before the file it reads from is closed.
        CArchive ar(&file, CArchive::load, 4096);
        try {
            track->Serialize(ar);
            ar.Close();
        } catch (CException* error) {
            failure = ReadFailureText(error);
            error->Delete();
            ar.Abort();
        }
    }
    // Closes the file before a failure message can wait for the user.
    file.Abort();
    if (failure) {
        MessageBoxById(failure);
        track->DeleteContents();
        delete track;
        return nullptr;
    }
    track->SetPathName(path);
    track->SetOriginalPath(track->GetPathName());
    return track;
}

// With tempo at 0 or below, the target is the track's own tempo. The steps depend on their order:
// the settings feed the ratios, the ratios feed the render, and effects come after both. The
// caller owns the result.
CTrk* LoadTrackEx(const char* path, int flags, double pitchRatio, double timeRatio, int pitchFollowsTempo,
                  int timeFollowsTempo, int applySettings, int applyEffects, CWnd* progressParent, float tempo,
                  float soundFileTempo)
{
    WaitCursor wait;
    PoolRestore pool;
    CTrk* track = IsSoundFilePath(path) ? BuildFromSoundFile(path, flags, tempo, soundFileTempo) : LoadTrackFile(path);
    if (!track) return nullptr;
    track->SetSynth(g_pSynth);
    // Made after the file is read, so the status line covers the rendering and the effects.
    LoadingStatus status(progressParent);
    // Without applySettings, the ratios and follow flags read from the file stand.
    if (applySettings) {
        SetRatioSettings(*track, pitchRatio, timeRatio, pitchFollowsTempo, timeFollowsTempo);
    }
    const float target = tempo > 0.0f ? tempo : track->GetTempo();
    const FollowTempoRatios ratios = FollowTempo(track->GetTempo(), target, PitchRatio(*track), TimeRatio(*track),
                                                 PitchFollows(*track), TimeFollows(*track));
    track->SetLoadOption(2, ratios.pitch);
    track->SetLoadOption(3, ratios.time);
    // Only the applied time ratio is limited: a stored 10 stays 10 but renders at 8.
    track->SetAppliedRatios(ratios.pitch, AppliedTimeRatio(ratios.time));
    if (!RenderRatios(*track, progressParent)) {
        track->DeleteContents();
        delete track;
        return nullptr;
    }
    // A sound-file track plays its one sample once per loop: the pattern
    // follows the sample's new length.
    if (track->IsMadeFromWave() && track->GetAppliedTimeRatio() != 1.0) track->MakeSamplePattern();
    if (applyEffects == 1) track->ApplyEffects(target, CString(), -1);
    return track;
}

// Replaces the file's own ratios with 1.0 and turns following off, so the track comes in at its
// own pitch and tempo.
CTrk* LoadTrack(const CString& path, int flags, CWnd* progressParent)
{
    return LoadTrackEx(path, flags, 1.0, 1.0, 0, 0, 1, 0, progressParent, 0.0f, 0.0f);
}

// Keeps the file's ratios and follow flags, brings the track to the given tempo and applies its
// effects.
CTrk* LoadTrackWithEffects(const char* path, int flags, CWnd* progressParent, float tempo)
{
    return LoadTrackEx(path, flags, 1.0, 1.0, 0, 0, 0, 1, progressParent, tempo, 0.0f);
}

// Loads the file afresh and carries the old track's mix settings over to the new one. The old
// track is not deleted here, and a failed load leaves it in place.
CTrk* ReloadTrack(CTrk* old)
{
    if (!old) return nullptr;
    const float songTempo = g_pSong ? g_pSong->GetTempo() : 120.0f;
    // Only a track made from a sound file is given the song tempo; an archive gets 0, which means
    // its own.
    CTrk* track = LoadTrackEx(old->GetPathName(), old->OwnsPool() ? 0 : 1, PitchRatio(*old), TimeRatio(*old),
                              PitchFollows(*old), TimeFollows(*old), 1, 0, g_pMainWnd,
                              old->IsMadeFromWave() ? songTempo : 0.0f, 0.0f);
    if (!track) return nullptr;
    track->SetVolume(old->GetLevel());
    track->SetPan(old->GetPan());
    track->SetTranspose(old->GetTranspose());
    track->SetSwing(old->GetSwing());
    track->SetTimeOffset(old->GetTimeOffset());
    track->SetLoopBeats(static_cast<WORD>(old->GetLoopBeats()));
    track->SetLoadFlag(0, old->GetLoadFlag(0));
    // Without a song tempo ever set, the current track's (the reloaded one's own when none is current).
    const CTrk* current = g_pSong ? g_pSong->GetCurrentTrack() : nullptr;
    const float syncTempo = g_pSong && !g_pSong->m_tempoIsDefault ? songTempo
                            : current                              ? current->GetTempo()
                                                                   : old->GetTempo();
    track->SetBeatSync(old->GetLoadFlag(0), syncTempo);
    old->CopyEffectsTo(*track);
    return track;
}

short SaveTrackFileAs(CTrk* track, const char* path, float tempo, int neutral)
{
    if (!track) return -1;
    if (track->IsMadeFromWave()) {
        CString wave(path);
        ReplaceExtension(wave, "wav");
        return static_cast<short>(track->SaveSampleAsWave(wave, 0));
    }
    const float savedTempo = track->GetTempo();
    const double pitch = PitchRatio(*track), time = TimeRatio(*track);
    const int pitchFollows = PitchFollows(*track), timeFollows = TimeFollows(*track);
    // Serialize writes the track as it stands, so the neutral values go into the live track for
    // the save and the old ones are put back after it, whether or not the file was stored.
    if (neutral) {
        track->SetTempo(tempo);
        SetRatioSettings(*track, 1.0, 1.0, 0, 0);
    }
    StoreResult result;
    {
        WaitCursor wait;
        result = StoreBeside(path, [track](CArchive& ar) { track->Serialize(ar); });
    }
    if (result.outcome == StoreOutcome::CannotOpen) {
        CString text;
        text.Format(LoadResString(156).GetString(), path);
        MessageBoxText(text);
    } else if (result.outcome == StoreOutcome::WriteFailed) {
        MessageBoxById(result.failureText);
    }
    track->SetTempo(savedTempo);
    SetRatioSettings(*track, pitch, time, pitchFollows, timeFollows);
    return result.Stored() ? 0 : -1;
}

void ReportTrackLoadFailure(const CString& path)
{
    CString text;
    text.Format(LoadResString(128).GetString(), GetPathFileName(path).GetString());
    ShowMessageBox(g_hMainWnd, text, g_szAppCaption, MB_ICONWARNING | MB_OK);
}

void ClearDeckSlot(int deck)
{
    // A deck of -1 falls out here, as does a call with no song.
    if (!g_pSong || deck < 0 || deck >= CSong::kDecks) return;
    for (int entry = 0; entry < 3; ++entry) g_pSong->m_perDeckDialogValues[entry][deck] = 0;
}

void InstallTrackFileServices()
{
    InstallSaveTracksServices();
    // No progress parent is passed, so these loads leave the status line alone and the renderer's
    // progress is off.
    g_SongServices.loadTrackEx = [](const CString& path, int loadFlag, double pitch, double time, int pitchFollows,
                                    int timeFollows, float tempo, float soundFileTempo) {
        return LoadTrackEx(path, loadFlag, pitch, time, pitchFollows, timeFollows, 1, 0, nullptr, tempo, soundFileTempo);
    };
    // Wrapped in a lambda because LoadTrack's default arguments would not apply through a function
    // pointer.
    g_SongServices.loadTrack = [](const CString& path) { return LoadTrack(path); };
    g_SongServices.reportTrackLoadFailure = ReportTrackLoadFailure;
    g_SongServices.saveTrackFileAs = [](CTrk& track, const CString& path, float tempo, BOOL neutral) {
        return static_cast<int>(SaveTrackFileAs(&track, path, tempo, neutral));
    };
    g_SongServices.findMissingTrack = [](const CString& path, CString& found) {
        return FindMissingTrack(path, found);
    };
    g_SongServices.showMissingTrackPrompt = [](const CString& path) { return ShowMissingTrackPrompt(path); };
}
