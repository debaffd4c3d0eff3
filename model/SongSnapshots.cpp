// Capturing, storing and recalling the song's 148-value state record.
#include "model/DirectionTrack.h"
#include "model/KorvelEvent.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "mixer/Synth.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "model/Trk.h"
#include "render/SongUI.h"

// Refreshes the play words, the switches and the crossfader in place. Volumes, pans,
// transpositions and tempo are left as they were in the record, so a caller that needs them too
// must use StoreSnapshot. The deck words are indexed by deck number directly, not through Slot.
void CSong::CaptureState(SongSnapshot& s)
{
    SHORT* v = s.values;
    for (int d = 0; d < kDecks; ++d)
        v[d] = static_cast<SHORT>(m_decks[d]->GetStateWord());
    v[SongSnapshot::kExtraPlayState] = m_extraDirection ? m_extraDirection->GetPlayState() : 0;
    v[SongSnapshot::kCurrentDeck] = m_currentDeck;
    // An active value joins two causes: it is 1 while the key is held or the switch is on. Lock
    // and hold below follow the same pattern.
    v[SongSnapshot::kTransposeActive] = (m_transposeKeyHeld || m_transposeEnabled) ? 1 : 0;
    v[SongSnapshot::kTransposeEnabled] = static_cast<SHORT>(m_transposeEnabled);
    v[SongSnapshot::kTransposeKeyHeld] = static_cast<SHORT>(m_transposeKeyHeld);
    v[SongSnapshot::kLockActive] = (m_lockMode || m_lockModeOn) ? 1 : 0;
    v[SongSnapshot::kLockModeOn] = static_cast<SHORT>(m_lockModeOn);
    v[SongSnapshot::kLockMode] = static_cast<SHORT>(m_lockMode);
    v[SongSnapshot::kHoldActive] = (m_holdAllHeld || m_holdAllLatched) ? 1 : 0;
    v[SongSnapshot::kHoldLatched] = static_cast<SHORT>(m_holdAllLatched);
    v[SongSnapshot::kHoldHeld] = static_cast<SHORT>(m_holdAllHeld);
    v[SongSnapshot::kLatchKeyHeld] = static_cast<SHORT>(m_latchKeyHeld);
    v[SongSnapshot::kCrossfader] = m_crossfader;
    v[SongSnapshot::kLeftTransformer] = static_cast<SHORT>(m_leftTransformer);
    v[SongSnapshot::kRightTransformer] = static_cast<SHORT>(m_rightTransformer);
    v[SongSnapshot::kLatchKey2Held] = static_cast<SHORT>(m_latchKey2Held);
    v[SongSnapshot::kLatchKey3Held] = static_cast<SHORT>(m_latchKey3Held);
}

void CSong::StoreSnapshot(SongSnapshot& s)
{
    CaptureState(s);
    for (int d = 0; d < kDecks; ++d) {
        // Deck 3 has slot 19, so its volume lands at 44 + 19 = 63; deck 10 has slot 2 and lands at
        // 46.
        const int slot = SongSnapshot::Slot(d);
        s.values[SongSnapshot::kVolumes + slot] = m_decks[d]->GetLevel();
        s.values[SongSnapshot::kPans + slot] = m_decks[d]->GetPan();
        s.values[SongSnapshot::kTransposes + slot] = m_decks[d]->GetTranspose();
    }
    // The cast drops the fraction, so 125.7 is stored as 125 while exactTempo keeps 125.7.
    s.values[SongSnapshot::kTempo] = static_cast<SHORT>(m_tempo);
    s.exactTempo = m_tempo;
}

void CSong::StoreAllSnapshots()
{
    for (SongSnapshot& s : m_snapshots)
        StoreSnapshot(s);
}

void CSong::ResetSnapshot(SongSnapshot& s, BOOL zero)
{
    for (SHORT& value : s.values)
        value = 0;
    // Zero means no exact tempo is known, which makes RecallSnapshot fall back to the whole BPM in
    // the record.
    s.exactTempo = 0.0f;
    for (int d = 0; d < kDecks; ++d) {
        // Unlike CaptureState, this accepts a deck without a track and gives it a zero word.
        s.values[d] = zero || !m_decks[d] ? 0 : static_cast<SHORT>(m_decks[d]->GetStateWord());
        const int slot = SongSnapshot::Slot(d);
        s.values[SongSnapshot::kVolumes + slot] = 75;
        s.values[SongSnapshot::kPans + slot] = 64;
    }
    s.values[SongSnapshot::kExtraPlayState] = 1;
    s.values[SongSnapshot::kTempo] = static_cast<SHORT>(m_tempo);
}

// Applies a record to decks first to last, with both ends clamped to the real decks. Tempo,
// transposition, hold and lock are set for the whole song even when the range is narrow.
void CSong::RecallSnapshot(const SongSnapshot& s, BOOL startClock, int first, int last, SnapshotTempo tempo)
{
    const SHORT* v = s.values;
    bool anyLoaded = false;
    // The test covers all decks, not just the range; a record without a loaded deck changes
    // nothing at all.
    for (int d = 0; d < kDecks; ++d)
        anyLoaded = anyLoaded || (v[d] & DeckLoaded);
    if (!anyLoaded)
        return;
    first = first < 0 ? 0 : first;
    last = last >= kDecks ? kDecks - 1 : last;
    for (int d = first; d <= last; ++d) {
        if (IsDeckTrackEmpty(d))
            continue;
        CTrk* track = m_decks[d];
        const int slot = SongSnapshot::Slot(d);
        if ((v[d] & DeckPlaying) && (v[d] & DeckLatched)) {
            // The key state is read before Stop and pressed again after the restart, so a key held
            // during the recall still counts as held.
            const BOOL keyHeld = track->IsKeyHeld();
            track->Stop();
            if (track->IsMadeFromWave() && track->GetLoadFlag(0))
                track->Resume();
            else
                track->Trigger();
            track->Latch();
            if (keyHeld)
                track->PressKey();
        } else if (startClock && !track->IsKeyHeld()) {
            track->Stop();
        }
        if (v[d] & DeckLoaded) {
            const SHORT volume = v[SongSnapshot::kVolumes + slot];
            track->SetTrackVolume(static_cast<BYTE>(volume));
            track->SetLevel(static_cast<BYTE>(volume));
            track->SetPan(static_cast<BYTE>(v[SongSnapshot::kPans + slot]));
            // The stored transposition is remembered even when the switch is off and the track
            // itself gets 0.
            m_savedTranspose[d] = v[SongSnapshot::kTransposes + slot];
            track->SetTranspose(v[SongSnapshot::kTransposeEnabled] ? v[SongSnapshot::kTransposes + slot] : 0);
        }
    }
    SetTempo(tempo == SnapshotTempo::Exact && s.exactTempo > 0.0f ? s.exactTempo : v[SongSnapshot::kTempo]);
    m_transposeEnabled = v[SongSnapshot::kTransposeEnabled] == 1;
    if (m_transposeEnabled)
        for (int d = first; d <= last; ++d)
            m_decks[d]->MarkTransposed();
    m_holdAllLatched = v[SongSnapshot::kHoldLatched] == 1;
    if (m_holdAllLatched)
        for (int d = first; d <= last; ++d)
            m_decks[d]->Suspend();
    m_lockModeOn = v[SongSnapshot::kLockModeOn] == 1;
    if (g_PerformanceSwitches.displayFlags[4] && m_songUI) {
        if (m_synth)
            songoutput::PumpFull(m_synth);
        m_songUI->ShowTrackInfo(m_currentTrack);
    }
}
