// The value-at queries and the per-tick state records of a performance.
#include "model/SessionEventTarget.h"
#include "model/SessionList.h"

using namespace SessionEvents;

namespace {

// Without a song every deck counts as empty.
bool DeckIsEmpty(int deck) { return !g_pSessionSong || g_pSessionSong->IsDeckEmpty(deck); }

}  // namespace

// The last match at or before the tick wins. Without one, value is left untouched, so callers can
// preset their default. Stopping at the first later event relies on tick order.
BOOL CSessionList::FindLastValue(WORD type, int deck, DWORD tick, SHORT& value) {
    BOOL found = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetTime() > tick) break;
        if (e->GetType() == type && e->GetDeck() == deck) {
            value = SHORT(e->GetState());
            found = 1;
        }
    }
    return found;
}

// An empty list or a deck outside 0..15 leaves the word as the caller set it, so callers set it
// first.
void CSessionList::GetDeckStateAt(int deck, WORD& word, DWORD tick) {
    if (IsEmpty() || deck < 0 || deck >= 16) return;
    // A valid cached record for this tick saves the walk through the list.
    if (m_records[kQueryCache].IsValidFor(tick)) {
        word = WORD(m_records[kQueryCache].state[deck]);
        return;
    }
    // Before its first state event, a deck counts as loaded if the song has something on it, and
    // as 0 if not.
    SHORT value = DeckIsEmpty(deck) ? 0 : SHORT(DeckLoaded);
    FindLastValue(DeckState, deck, tick, value);
    word = WORD(value);
}

// The member pointer picks the array of the cached record that belongs to the event type. Without
// a cached record or an event the value becomes 0.
void CSessionList::GetControlAt(WORD type, SHORT (TrackStateRecord::*control)[16], int deck, SHORT& value,
                                DWORD tick) {
    if (IsEmpty() || deck < 0 || deck >= 16) return;
    if (m_records[kQueryCache].IsValidFor(tick)) {
        value = (m_records[kQueryCache].*control)[deck];
        return;
    }
    value = 0;
    FindLastValue(type, deck, tick, value);
}

void CSessionList::GetVolumeAt(int deck, SHORT& value, DWORD tick) {
    GetControlAt(Volume, &TrackStateRecord::volume, deck, value, tick);
}

void CSessionList::GetPanAt(int deck, SHORT& value, DWORD tick) {
    GetControlAt(Pan, &TrackStateRecord::pan, deck, value, tick);
}

void CSessionList::GetTransposeAt(int deck, SHORT& value, DWORD tick) {
    GetControlAt(Transpose, &TrackStateRecord::transpose, deck, value, tick);
}

void CSessionList::GetTempoAt(float& bpm, DWORD tick) {
    if (IsEmpty()) return;
    if (m_records[kQueryCache].IsValidFor(tick)) {
        bpm = m_records[kQueryCache].tempo;
        return;
    }
    bpm = 0.0f;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetTime() > tick) break;
        // Tempo events of 0 or less are passed over, so the last positive tempo stays in force; 0
        // comes back if there is none.
        if (e->GetType() == Tempo && e->GetValue() > 0.0) bpm = e->GetFloatValue();
    }
}

// Gives 100 until the first crossfader event, but an empty list leaves the caller's value alone.
void CSessionList::GetCrossfaderAt(SHORT& position, DWORD tick) {
    if (IsEmpty()) return;
    position = 100;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetTime() > tick) break;
        if (e->GetType() == Crossfader) position = SHORT(e->GetState());
    }
}

// Builds the whole state in one walk: defaults first, then each event up to the tick overwrites
// what came before. It does not read the cached record, so it shows the list as it is now.
void CSessionList::ComputeStateAt(DWORD tick, TrackStateRecord& record) {
    record.Reset();
    record.tick = tick;
    for (int deck = 0; deck < 16; ++deck) record.state[deck] = DeckIsEmpty(deck) ? 0 : SHORT(DeckLoaded);
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        // Later events are skipped and the walk goes on to the end of the list.
        if (e->GetTime() > tick) continue;
        const int deck = e->GetDeck();
        const SHORT word = SHORT(e->GetState());
        // Deck numbers beyond the 16 decks or the two scratch decks index nothing.
        if (e->IsDeckEvent() && deck >= 16) continue;
        switch (e->GetType()) {
        case DeckState: record.state[deck] = word; break;
        case Tempo: record.tempo = e->GetFloatValue(); break;
        case Pan: record.pan[deck] = word; break;
        case Volume: record.volume[deck] = word; break;
        case Transpose: record.transpose[deck] = word; break;
        // A start sets mode 2, which holds until a release. The release resets only the mode;
        // start word and speed keep their last values.
        case ScratchStart:
            if (deck < 2) {
                record.scratchMode[deck] = 2;
                record.scratchStart[deck] = word;
            }
            break;
        case ScratchRelease:
            if (deck < 2) record.scratchMode[deck] = 0;
            break;
        case ScratchMove:
            if (deck < 2) record.scratchSpeed[deck] = e->GetValue();
            break;
        case Crossfader: record.crossfader = word; break;
        default: break;
        }
    }
}
