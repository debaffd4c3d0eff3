// Single events and whole states put into a performance at a tick.
#include "model/SessionList.h"

using namespace SessionEvents;

// Creates the event and gives it to InsertSorted. Deck states are inserted with mode and before
// both 0, controls with both 1.
void CSessionList::Insert(DWORD tick, WORD type, int deck, WORD state, int mode, int before) {
    InsertSorted(new CKorvelEvent(tick, type, WORD(deck), state), mode, before);
}

// For events that carry a double, such as a scratch speed, instead of a 16-bit word.
void CSessionList::InsertValue(DWORD tick, WORD type, int deck, double value, int mode, int before) {
    InsertSorted(new CKorvelEvent(tick, type, WORD(deck), value), mode, before);
}

// A word of 0 is written as DeckLoaded, so this never stores an empty state.
void CSessionList::InsertStateEvent(int deck, WORD word, DWORD tick) {
    Insert(tick, DeckState, deck, word ? word : WORD(DeckLoaded), 0, 0);
}

// Signed values travel as a WORD and are cast back on reading: -3 is stored as 65533 and read as
// -3 again.
void CSessionList::InsertTransposeEvent(int deck, SHORT value, DWORD tick) {
    Insert(tick, Transpose, deck, WORD(value), 1, 1);
}

void CSessionList::InsertPanEvent(int deck, SHORT value, DWORD tick) { Insert(tick, Pan, deck, WORD(value), 1, 1); }

void CSessionList::InsertVolumeEvent(int deck, SHORT value, DWORD tick) {
    Insert(tick, Volume, deck, WORD(value), 1, 1);
}

// Modes 0, 1 and 2 release, grab and start. Only a start uses the word, and any other mode inserts
// nothing.
void CSessionList::InsertScratchEvent(int scratchDeck, int mode, WORD word, DWORD tick) {
    switch (mode) {
    case 0: Insert(tick, ScratchRelease, scratchDeck, 0, 1, 1); break;
    case 1: Insert(tick, ScratchGrab, scratchDeck, 0, 1, 1); break;
    case 2: Insert(tick, ScratchStart, scratchDeck, word, 1, 1); break;
    default: break;
    }
}

void CSessionList::InsertScratchMoveEvent(int scratchDeck, double speed, DWORD tick) {
    InsertValue(tick, ScratchMove, scratchDeck, speed, 1, 1);
}

void CSessionList::InsertCrossfaderEvent(SHORT position, DWORD tick) {
    Insert(tick, Crossfader, 0, WORD(position), 1, 1);
}

void CSessionList::InsertCrossfaderFromRecord(DWORD tick, const TrackStateRecord& record) {
    InsertCrossfaderEvent(record.crossfader, tick);
}

// Mode 2 means a scratch was running at the record's tick. The start and release functions test it
// alike, so a start at one edge can be matched by a release at the other.
void CSessionList::InsertScratchStartsFromRecord(DWORD tick, const TrackStateRecord& record) {
    for (int s = 0; s < 2; ++s)
        if (record.scratchMode[s] == 2) Insert(tick, ScratchStart, s, WORD(record.scratchStart[s]), 1, 1);
}

void CSessionList::InsertScratchReleasesFromRecord(DWORD tick, const TrackStateRecord& record) {
    for (int s = 0; s < 2; ++s)
        if (record.scratchMode[s] == 2) Insert(tick, ScratchRelease, s, 0, 1, 1);
}

// Decks not loaded in the record get no control events.
void CSessionList::InsertRecordControls(int deck, DWORD tick, const TrackStateRecord& record) {
    for (int d = deck == kAllDecks ? 0 : deck; d < 16 && (deck == kAllDecks || d == deck); ++d) {
        if (!(record.state[d] & DeckLoaded)) continue;
        InsertTransposeEvent(d, record.transpose[d], tick);
        InsertPanEvent(d, record.pan[d], tick);
        InsertVolumeEvent(d, record.volume[d], tick);
    }
}

// The flags limit the decks only. The scratch part runs on every call, and PasteFlaggedDeckEvents
// uses that by passing no flags at all.
void CSessionList::InsertRecordStateForDecks(const DeckFlags flags, DWORD tick, const TrackStateRecord& record) {
    for (int d = 0; d < 16; ++d) {
        if (!flags[d] || !(record.state[d] & DeckLoaded)) continue;
        Insert(tick, DeckState, d, WORD(record.state[d]), 0, 0);
        InsertRecordControls(d, tick, record);
    }
    for (int s = 0; s < 2; ++s) {
        // Mode 0 writes a release even if no scratch was running, which ends one that pasted
        // events left open.
        InsertScratchEvent(s, record.scratchMode[s], WORD(record.scratchStart[s]), tick);
        if (record.scratchMode[s] == 2) InsertScratchMoveEvent(s, record.scratchSpeed[s], tick);
    }
}

// The crossfader is added here, as InsertRecordStateForDecks leaves it out.
void CSessionList::InsertRecordState(int deck, DWORD tick, const TrackStateRecord& record) {
    DeckFlags flags = {};
    for (int d = 0; d < 16; ++d) flags[d] = deck == kAllDecks || d == deck;
    InsertRecordStateForDecks(flags, tick, record);
    InsertCrossfaderFromRecord(tick, record);
}
