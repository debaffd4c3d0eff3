// Range deletions and the clean-up of redundant state events.
#include "model/SessionList.h"

#include "model/SessionScan.h"

using namespace SessionEvents;

namespace {

// Removes events from a performance by tick range, then offers clean-up passes that drop state
// events which change nothing. The range deletions go through DeleteInRange, each with its own
// test for the events to remove, and some first save or adjust state that the removed events
// carried. The clean-up entry points set up per-deck memory and hand it to CleanUpScan, which
// depends on the list being in tick order.
bool DeckMatches(const CKorvelEvent& e, int deck) { return deck == CSessionList::kAllDecks || e.GetDeck() == deck; }

}  // namespace

void CSessionList::ForEachDeck(int deck, void (CSessionList::*pass)(int)) {
    if (deck != kAllDecks) {
        (this->*pass)(deck);
        return;
    }
    for (int d = 0; d < 16; ++d) (this->*pass)(d);
}

void CSessionList::DeleteInRange(DWORD from, DWORD to, const std::function<bool(const CKorvelEvent&)>& match) {
    if (IsEmpty()) return;
    // The old marker goes first so the new one is placed from the last event left: if that is at
    // tick 960, the end becomes 970. A list left empty gets no marker.
    RemoveEndMarkers();
    ForEachScanned(*this, [&](POSITION here, const CKorvelEvent& e) {
        if (e.GetTime() >= from && e.GetTime() <= to && match(e)) DeleteAt(here);
        return true;
    });
    AppendEndMarker();
    m_modified = 1;
}

void CSessionList::DeleteTypeRange(int deck, DWORD from, DWORD to, WORD type) {
    DeleteInRange(from, to, [=](const CKorvelEvent& e) { return e.GetType() == type && DeckMatches(e, deck); });
}

void CSessionList::DeleteTransposeRange(int deck, DWORD from, DWORD to) {
    if (IsEmpty()) return;
    ForEachScanned(*this, [&](POSITION, CKorvelEvent& e) {
        // The deck's state words in the range lose their transposed bit along with the Transpose
        // events that justified it.
        if (e.GetType() == DeckState && e.GetTime() >= from && e.GetTime() <= to && DeckMatches(e, deck))
            e.ClearTransposed();
        return true;
    });
    DeleteTypeRange(deck, from, to, Transpose);
}

void CSessionList::DeleteCrossfaderRange(DWORD from, DWORD to) {
    if (IsEmpty()) return;
    SHORT position = 100;
    // Read before the deletion, which may remove the event that set this position.
    GetCrossfaderAt(position, to);
    DeleteInRange(from, to,
                  [](const CKorvelEvent& e) { return e.GetType() == Transformer || e.GetType() == Crossfader; });
    // Events after the range still play at the position they had. Deleting 100-200 with the
    // crossfader at 40 by tick 200 puts a 40 at 201, unless the performance now ends by 200.
    if (to < GetEndTick()) InsertCrossfaderEvent(position, to + 1);
}

void CSessionList::DeleteReservedRange(DWORD from, DWORD to) {
    DeleteInRange(from, to,
                  [](const CKorvelEvent& e) { return e.GetType() == Reserved15 || e.GetType() == Reserved16; });
}

void CSessionList::DeleteScratchRange(DWORD from, DWORD to) {
    DeleteInRange(from, to,
                  [](const CKorvelEvent& e) {
                      return e.GetType() == ScratchStart || e.GetType() == ScratchRelease || e.GetType() == ScratchMove;
                  });
}

namespace {

// The clean-up's memory of one deck's state events.
struct DeckCleanUp {
    WORD word = 0;          // W: the deck's current word
    WORD previous = 0;      // P: the word before it
    DWORD tick = 0;         // T: tick of the last kept state event
    // One step of history, enough to undo a kept stop.
    POSITION last = nullptr, beforeLast = nullptr;  // L, L2
};

}  // namespace

// One clean-up scan; track[d] is null for decks the scan leaves alone.
static void CleanUpScan(CSessionList& list, DeckCleanUp* const track[16], bool crossfaderRule) {
    using Events = SessionEvents::SessionEventType;
    // -1 lies outside the 0-200 positions, so the first crossfader event is kept.
    int crossfader = -1;
    int scratchMode[2] = {0, 0};
    ForEachScanned(list, [&](POSITION here, CKorvelEvent& event) {
        CKorvelEvent* e = &event;
        const WORD type = e->GetType();
        const int deck = e->GetDeck();
        if (type == Events::Crossfader && crossfaderRule) {
            if (SHORT(e->GetState()) == crossfader) list.DeleteAt(here);
            else crossfader = SHORT(e->GetState());
        } else if ((type == Events::ScratchStart || type == Events::ScratchRelease) && deck < 2) {
            const int mode = type == Events::ScratchStart ? 2 : 0;
            // Modes start at 0, so a release before any start is dropped too.
            if (scratchMode[deck] == mode) list.DeleteAt(here);
            else scratchMode[deck] = mode;
        } else if (type == Events::DeckState && deck < 16 && track[deck]) {
            DeckCleanUp& d = *track[deck];
            const WORD word = e->GetState();
            const DWORD t = e->GetTime();
            // A bare DeckLoaded on a deck with no earlier word adds nothing to its initial state.
            if (word == d.word || (word == DeckLoaded && d.word == 0)) {
                list.DeleteAt(here);
            } else if (!(d.word & DeckPlaying) && (word & DeckPlaying) && t - d.tick == 1) {
                // A start one tick after a kept stop: the stop goes.
                if (d.last) list.DeleteAt(d.last);
                d.last = d.beforeLast;
                d.word = d.previous;
                d.tick = t;
                // With 0x101 at 100, 0x100 at 200 and 0x101 at 201, the stop goes, the word
                // returns to 0x101, and the start is then redundant as well.
                if (word == d.word) list.DeleteAt(here);
                d.word = word;
            } else {
                d.previous = d.word;
                d.word = word;
                d.beforeLast = d.last;
                d.last = here;
                d.tick = t;
            }
        }
        return true;
    });
}

void CSessionList::CleanUpPass(int deck) {
    DeckCleanUp state;
    DeckCleanUp* track[16] = {};
    track[deck] = &state;
    CleanUpScan(*this, track, true);
}

void CSessionList::CleanUpStateEvents(int deck) {
    // kAllDecks itself is valid; anything beyond it would index past track[16].
    if (IsEmpty() || deck < 0 || deck > kAllDecks) return;
    ForEachDeck(deck, &CSessionList::CleanUpPass);
    m_modified = 1;
}

void CSessionList::CleanUpStateEventsForDecks(const DeckFlags flags) {
    if (IsEmpty()) return;
    DeckCleanUp states[16];
    DeckCleanUp* track[16] = {};
    for (int d = 0; d < 16; ++d)
        if (flags[d]) track[d] = &states[d];
    // One scan serves all flagged decks, each with its own memory. Crossfader events stay, but
    // repeated scratch starts and releases are still removed.
    CleanUpScan(*this, track, false);
    m_modified = 1;
}
