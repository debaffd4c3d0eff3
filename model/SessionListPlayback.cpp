/*
 * Replays a recorded performance into a song through the CSessionEventTarget interface.
 * ApplyStateAt puts the decks into the state they had at one tick, while PlayUntil walks forward
 * and hands each due event to Dispatch, which picks the song call by event type and leaves deck
 * states and scratch settings to two helpers. Progress is kept between calls in m_current, the
 * next event to send, and m_cursor, the position behind it, so a later call with a higher tick
 * carries on where the last one stopped.
 */
#include "model/PerformanceSwitches.h"
#include "model/SessionEventTarget.h"
#include "model/SessionList.h"

#include <algorithm>
#include <cmath>

using namespace SessionEvents;

namespace {

// The deck whose track the screen showed last while events were dispatched
// (17: none yet).
int s_lastDeckShown = 17;

bool Has(WORD word, WORD bit) { return (word & bit) != 0; }

}  // namespace

// Rebuilds only the deck states; pan, volume, tempo and crossfader are not touched here. The word
// starts at 0, and a deck without the loaded bit is passed over without any call. A playing deck
// is triggered first, and its key, latch, suspend and transpose marks are laid on top.
void CSessionList::ApplyStateAt(CSessionEventTarget& song, DWORD tick) {
    for (int deck = 0; deck < 16; ++deck) {
        WORD word = 0;
        GetDeckStateAt(deck, word, tick);
        if (!Has(word, DeckLoaded)) continue;
        if (!Has(word, DeckPlaying)) {
            song.StopDeck(deck);
            continue;
        }
        song.TriggerDeck(deck);
        if (Has(word, DeckKeyHeld)) song.PressDeckKey(deck);
        if (Has(word, DeckLatched)) song.LatchDeck(deck);
        if (Has(word, DeckSuspended)) song.SuspendDeck(deck);
        if (Has(word, DeckTransposed)) song.MarkDeckTransposed(deck);
    }
}

// Returns 1 if at least one event was due and 0 if none was. The count is tested after each
// dispatch, so a maxCount of 4 lets up to five events out in one call.
BOOL CSessionList::PlayUntil(CSessionEventTarget& song, DWORD tick, SHORT maxCount) {
    if (!m_current) return 0;
    BOOL result = 0;
    int dispatched = 0;
    for (;;) {
        CKorvelEvent* e = m_current;
        if (e->GetTime() > tick) break;
        result = 1;
        const int deck = e->GetDeck();
        if (g_PerformanceSwitches.pumpWhileDispatching && deck < 16 && deck != s_lastDeckShown &&
            !(e->GetType() == DeckState && !Has(e->GetState(), DeckPlaying))) {
            s_lastDeckShown = deck;
            song.PumpOutputFull();
            song.ShowDeckInfo(deck);
        }
        const bool endMarker = e->IsEndMarker();
        Dispatch(song, *e, tick);
        ++dispatched;
        // A null cursor means the event just sent was the last one. Clearing m_current makes later
        // calls return 0 at once.
        if (!m_cursor) {
            m_current = nullptr;
            if (m_stopAtEnd) song.OnSessionEnd(tick);
            break;
        }
        m_current = EventAt(m_cursor);
        GetNext(m_cursor);
        // An end marker ends the batch even if more events are due; m_current already points
        // behind it, so the next call resumes there.
        if (endMarker || dispatched > maxCount) break;
    }
    return result;
}

void CSessionList::Dispatch(CSessionEventTarget& song, const CKorvelEvent& e, DWORD tick) {
    const bool refill = g_PerformanceSwitches.pumpWhileDispatching != 0;
    const int deck = e.GetDeck();
    const WORD word = e.GetState();
    // Deck and scratch-deck numbers from a file are trusted only in range.
    const bool deckOk = deck < 16;
    const bool scratchOk = deck < 2;
    switch (e.GetType()) {
    case DeckState:
        if (deckOk) DispatchDeckState(song, e);
        break;
    case Tempo:
        // Tempo 0 is no speed but the mark that CSessionState::RecordChanges writes at the end of
        // a take.
        if (e.GetValue() == 0.0) {
            song.OnSessionEnd(tick);
            break;
        }
        if (!(e.GetValue() > 0.0)) break;  // a negative or NaN tempo from a file
        if (refill) song.PumpOutput();
        song.SetTempo(e.GetFloatValue());
        break;
    case Pan:
    case Volume:
    case Transpose:
        if (!deckOk) break;
        if (refill) song.PumpOutput();
        // SetPan and SetTranspose take no deck and act on the current one, so the deck is selected
        // first. The cast to SHORT brings back negative transposes: 0xFFFE becomes -2.
        song.SetCurrentDeck(deck);
        if (e.GetType() == Pan) song.SetPan(word & 0xFF);
        else if (e.GetType() == Volume) song.SetVolume(deck, word & 0xFF);
        else song.SetTranspose(SHORT(word));
        break;
    case ScratchSetting:
        DispatchScratchSetting(song, e);
        break;
    case ScratchStart:
        if (scratchOk) song.StartScratch(deck, e.GetTime(), word);
        break;
    case ScratchRelease:
        if (scratchOk) song.ReleaseScratch(deck, e.GetTime());
        break;
    case ScratchGrab:
        if (scratchOk) song.GrabScratch(deck, e.GetTime());
        break;
    case ScratchMove:
        if (scratchOk && std::isfinite(e.GetValue())) song.MoveScratch(deck, e.GetTime(), e.GetValue());
        break;
    case Transformer:
        if (word) song.TransformerOn(deck);
        else song.TransformerOff(deck);
        break;
    case Crossfader:
        song.SetCrossfaderPosition(word);
        // This tests the tick playback has reached, not the event's own time.
        if (tick <= 10) song.ApplyCrossfaderNow();
        break;
    case MasterGain:
        // NaN is the one value unequal to itself; std::clamp would let it through. A gain of 1.5
        // becomes 1.0.
        if (e.GetValue() == e.GetValue()) song.SetMasterGain(std::clamp(e.GetValue(), 0.0, 1.0));
        break;
    case ScratchCut:
        if (!scratchOk) break;
        if (word) song.ScratchCutOn(deck, e.GetTime());
        else song.ScratchCutOff(deck, e.GetTime());
        break;
    default:
        break;
    }
}

// Compares the recorded word with the song's live state, not with the event before, so a state the
// deck already has causes no call.
void CSessionList::DispatchDeckState(CSessionEventTarget& song, const CKorvelEvent& e) {
    const int deck = e.GetDeck();
    const WORD next = e.GetState();
    const WORD now = song.GetDeckStateWord(deck);
    if (!Has(now, DeckPlaying)) {
        if (!Has(next, DeckPlaying)) return;
        song.TriggerDeck(deck);
        song.SetPlatterTrack(deck);
        if (Has(next, DeckLatched)) song.LatchDeck(deck);
        if (Has(next, DeckKeyHeld)) {
            song.StopDeck(deck);
            song.PressDeckKey(deck);
        }
        if (Has(next, DeckLatched)) song.LatchDeck(deck);
        if (Has(next, DeckSuspended)) song.SuspendDeck(deck);
        if (Has(next, DeckTransposed)) song.MarkDeckTransposed(deck);
        return;
    }
    if (!Has(next, DeckPlaying)) {
        song.StopDeck(deck);
        return;
    }
    // Only bits that differ lead to calls: if the deck is latched and suspended and the event says
    // latched only, just EndDeckSuspend runs. A change in the transposed bit alone does nothing on
    // a playing deck.
    const WORD changed = now ^ next;
    if (Has(changed, DeckLatched)) Has(next, DeckLatched) ? song.LatchDeck(deck) : song.UnlatchDeck(deck);
    if (Has(changed, DeckKeyHeld)) Has(next, DeckKeyHeld) ? song.PressDeckKey(deck) : song.ReleaseDeckKey(deck);
    if (Has(changed, DeckSuspended)) Has(next, DeckSuspended) ? song.SuspendDeck(deck) : song.EndDeckSuspend(deck);
}

void CSessionList::DispatchScratchSetting(CSessionEventTarget& song, const CKorvelEvent& e) {
    const int id = e.GetDeck();
    // The deck field carries the setting's id here, and the word is signed: 0xFFFF is -1, which
    // setting 3 passes on as -128.
    const LONG word = SHORT(e.GetState());
    switch (id) {
    case 3:
        song.SetScratchSetting(id, word * 128);
        break;
    case 6:
        song.SetScratchRealSetting(id, double(word));
        break;
    case 11:
        if (std::isfinite(e.GetValue())) song.SetScratchRealSetting(id, e.GetValue());
        break;
    case 14: {
        // Truncated toward zero and kept inside a LONG (a NaN from a file gives 0).
        const double v = e.GetValue();
        // NaN is tested first because it fails both range comparisons and would reach the cast,
        // where the result is undefined. 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
        const LONG whole = v != v ? 0 : v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? LONG(-2147483647 - 1) : LONG(v);
        song.SetScratchSetting(id, whole);
        break;
    }
    default:
        if (id <= 17) song.SetScratchSetting(id, word);
        break;
    }
}
