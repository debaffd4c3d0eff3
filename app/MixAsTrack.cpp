// The whole mix as one Track file: the recorded performance becomes the new
// track's pattern and the samples of every loaded deck its samples, each on
// a key of its own. The decks' tracks are renumbered for it in memory, so
// the mix must be saved first and is loaded again from its file afterwards.
#include "app/ExportMix.h"

#include "app/MixDocuments.h"
#include "app/StudioGlobals.h"
#include "app/TrackSaving.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/RoomServices.h"
#include "util/MessageBoxes.h"

namespace {

constexpr UINT kTooManySamples = 452;
constexpr UINT kSaveMixFirst = 453;
constexpr UINT kCannotWriteTrack = 30;
constexpr int kKeyCount = 128;
constexpr BYTE kKeysRanOut = 0x80;
constexpr BYTE kCentrePan = 99;

CTrk* LoadedDeck(int deck)
{
    CTrk* track = g_pSong->GetDeckTrack(deck);
    return track && track->IsLoaded() ? track : nullptr;
}

int LoadedSampleCount()
{
    int count = 0;
    for (int deck = 0; deck < CSong::kDecks; ++deck)
        if (const CTrk* track = LoadedDeck(deck)) count += track->GetSampleCount();
    return count;
}

// Gives every loaded deck's samples keys of their own from 0 up, on MIDI
// channel 0; the pool bytes the joined track needs, or 0 when keys ran out.
DWORD RemapDecks()
{
    DWORD total = 0;
    BYTE nextKey = 0;
    for (int deck = 0; deck < CSong::kDecks; ++deck) {
        if (const CTrk* track = g_pSong->GetDeckTrack(deck)) total += track->GetPoolSize(1.0);
        CTrk* track = LoadedDeck(deck);
        if (!track) continue;
        nextKey = track->RemapSampleKeys(nextKey);
        track->SetMidiChannel(0);
        if (nextKey & kKeysRanOut) return 0;
    }
    return total;
}

// The joined track: the decks' samples (shared, not copied) played by the
// rendered performance.
void FillJoinedTrack(CTrk& joined, CMemMidiFile* performance)
{
    for (int deck = 0; deck < CSong::kDecks; ++deck)
        if (CTrk* track = LoadedDeck(deck)) joined.GetSamples().Append(track->GetSamples());
    CDirectionTrack* trigger = joined.GetTriggerPart();
    trigger->SetPattern(performance);
    trigger->SetReattackWindow(0);
    trigger->SetDirectionMode(1);
    trigger->SetNoteOffsRing(1);
    trigger->SetLoopLengthFromPattern();
    joined.SetLoaded();
    joined.SetTempo(g_pSong->GetBaseTempo());
    for (int i = 0; i < joined.GetSampleCount(); ++i) {
        CSample* sample = joined.GetSample(i);
        if (!sample) break;
        sample->m_basePan = kCentrePan;
    }
}

// Stores the track through the Save Track command's routine.
void StoreJoinedTrack(CTrk& joined)
{
    CTrk* previous = g_pCurrentTrack;
    g_pCurrentTrack = &joined;
    g_bTrackSelected = TRUE;
    SaveCurrentTrack();
    g_pCurrentTrack = previous;
}

// The decks' renumbered keys and channels are dropped: the mix file, saved
// just before, is the truth and is loaded again without a save question.
void ReloadMix()
{
    const CString path = g_pSong->m_mixPath;
    g_pSong->m_modified = 0;
    NewMix(0);
    LoadMixFile(path);
}

}  // namespace

int ExportMixAsTrack(const CString& path)
{
    if (!g_pSong) return 0;
    if (LoadedSampleCount() >= kKeyCount) {
        MessageBoxById(kTooManySamples);
        return 0;
    }
    if (g_pSong->m_modified) {
        MessageBoxById(kSaveMixFirst);
        SaveMixAs(0);
        if (g_pSong->m_modified) return 0;
    }
    const DWORD poolBytes = RemapDecks();
    if (!poolBytes) {
        MessageBoxById(kTooManySamples);
        ReloadMix();
        return 0;
    }
    CMemMidiFile* performance = new CMemMidiFile;
    if (performance) g_pSong->RenderPerformanceToMidi(performance);
    CTrk* joined = new CTrk;
    if (performance && joined && joined->CreateEmpty(poolBytes) == 0) {
        joined->SetPathName(path);
        FillJoinedTrack(*joined, performance);
        performance = nullptr;  // the track's pattern now
        StoreJoinedTrack(*joined);
    } else {
        MessageBoxById(kCannotWriteTrack);
    }
    delete joined;
    delete performance;
    ReloadMix();
    return 1;
}
