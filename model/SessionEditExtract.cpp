// Cut, copy, shift, rebase, paste, replace and merge passes over tick ranges.
#include "model/SessionList.h"

#include <algorithm>
#include <vector>

#include "model/SessionScan.h"

using namespace SessionEvents;

// End markers are never copied, so a list that receives copies has to add its own. The new event
// belongs to the copies vector only until MergeSorted hands it to a list.
void CSessionList::CopyEvent(const CKorvelEvent& event, DWORD tick, std::vector<CKorvelEvent*>& copies) {
    if (event.IsEndMarker()) return;
    CKorvelEvent* copy = new CKorvelEvent(event);
    copy->SetTime(tick);
    copies.push_back(copy);
}

// Sorts the new events by tick, then threads them into the list in one forward walk, which relies
// on the list being in tick order already. An event goes behind those the list has at the same
// tick: merging 10 and 15 into 0, 10, 20 gives 0, 10, new 10, 15, 20.
void CSessionList::MergeSorted(std::vector<CKorvelEvent*>& events) {
    // The sort has to be stable, because events of one tick take effect in list order and the last
    // one wins.
    std::stable_sort(events.begin(), events.end(),
                     [](const CKorvelEvent* a, const CKorvelEvent* b) { return a->GetTime() < b->GetTime(); });
    POSITION pos = GetHeadPosition();
    for (CKorvelEvent* e : events) {
        while (pos && EventAt(pos)->GetTime() <= e->GetTime()) GetNext(pos);
        // The position stays on the later event, so new events of one tick keep their order in
        // front of it.
        if (pos) InsertBefore(pos, e);
        else AddTail(e);
    }
    // Only the pointers are dropped: the list holds the events from here on.
    events.clear();
    m_modified = 1;
}

// The one-deck step of an extract. Events that belong to no deck are taken
// with the single deck, or with deck 0 when all decks are extracted, so a copy
// holds each of them once.
void CSessionList::ExtractOneDeck(int deck, CSessionList* destination, DWORD from, DWORD to, BOOL cut,
                                  bool allDecks) {
    // True for exactly one call per extract, which keeps events of no deck from being copied or
    // cut twice.
    const bool shared = !allDecks || deck == 0;
    WORD word = 0;
    // The destination opens with the deck's state and controls at the start of the range, since
    // the events that set them may lie before it. It closes with a plain loaded state at the end
    // tick. An empty list leaves the word 0, which InsertStateEvent writes as DeckLoaded.
    GetDeckStateAt(deck, word, from);
    destination->InsertStateEvent(deck, word, from);
    destination->InsertStateEvent(deck, DeckLoaded, to);
    destination->InsertRecordControls(deck, from, m_records[kRangeStart]);
    destination->InsertRecordControls(deck, to, m_records[kRangeEnd]);
    // With all decks, ExtractRange inserts the crossfader once itself, after the deck loop.
    if (!allDecks) {
        SHORT position = 100;
        GetCrossfaderAt(position, from);
        destination->InsertCrossfaderEvent(position, from);
    }
    // Mends the list on both sides of the hole before anything is deleted. For a cut of 100..199,
    // a deck that plays at 200 gets its state and controls again there, and one that plays at 99
    // is set to DeckLoaded there. Both ticks lie outside the range, so the scan below neither
    // copies nor deletes these events.
    if (cut) {
        WORD after = 0;
        GetDeckStateAt(deck, after, to + 1);
        if (after & DeckPlaying) {
            InsertStateEvent(deck, after, to + 1);
            InsertRecordControls(deck, to + 1, m_records[kAfterEnd]);
        }
        if (shared) InsertScratchStartsFromRecord(to + 1, m_records[kAfterEnd]);
        // A cut from tick 0 has no tick in front of it to close off.
        if (from > 0) {
            WORD before = 0;
            GetDeckStateAt(deck, before, from - 1);
            if (before & DeckPlaying) {
                InsertStateEvent(deck, DeckLoaded, from - 1);
                InsertRecordControls(deck, from - 1, m_records[kBeforeStart]);
            }
            if (shared) InsertScratchReleasesFromRecord(from - 1, m_records[kBeforeStart]);
        }
    }
    std::vector<CKorvelEvent*> copies;
    ForEachScanned(*this, [&](POSITION here, const CKorvelEvent& e) {
        // Deck events must match the deck; events of no deck pass only in the call that takes the
        // shared ones.
        if (e.IsDeckEvent() ? e.GetDeck() != deck : !shared) return true;
        if (e.GetTime() > to) return false;
        if (e.GetTime() < from) return true;
        // The copy has to be made before DeleteAt takes the original out of the list.
        CopyEvent(e, e.GetTime(), copies);
        if (cut) DeleteAt(here);
        return true;
    });
    // Merged last, so copies at the first tick land behind the opening state and controls and can
    // override them.
    destination->MergeSorted(copies);
}

// Copies a tick range, both ends included, into another list and with cut also takes it out of
// this one. End markers are detached first so that they take no part. Without cut the same markers
// go back; with cut they are deleted and a new one is appended after the gap has closed.
void CSessionList::ExtractRange(int deck, CSessionList* destination, DWORD from, DWORD to, BOOL cut, BOOL closeGap,
                                BOOL rebase) {
    if (!destination || destination == this || IsEmpty() || to < from || deck < 0 || deck > kAllDecks) return;
    std::vector<CKorvelEvent*> endMarkers = DetachEndMarkers();
    // All four records are taken before the first edit, because the passes below change the list
    // they describe. With from 0, from - 1 wraps to the largest tick, but that record is used only
    // where from is above 0.
    ComputeStateAt(from, m_records[kRangeStart]);
    ComputeStateAt(to, m_records[kRangeEnd]);
    ComputeStateAt(from - 1, m_records[kBeforeStart]);
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    const bool allDecks = deck == kAllDecks;
    for (int d = allDecks ? 0 : deck; d < 16 && (allDecks || d == deck); ++d)
        ExtractOneDeck(d, destination, from, to, cut, allDecks);
    // Taken from the records, since a cut has already removed the events. A scratch running at the
    // start is started again in the destination, and one still running at the end is released
    // there.
    if (deck == kAllDecks) {
        destination->InsertScratchStartsFromRecord(from, m_records[kRangeStart]);
        destination->InsertScratchReleasesFromRecord(to, m_records[kRangeEnd]);
        destination->InsertCrossfaderFromRecord(from, m_records[kRangeStart]);
    }
    // This moves everything the destination holds, so events it had before the call are shifted
    // too.
    if (rebase) destination->RebaseTo(from);
    if (!cut) return ReattachEndMarkers(endMarkers);
    DeleteEvents(endMarkers);
    // The negative distance is passed as a wrapped DWORD: a cut of 100..199 gives 0 - 100, and
    // adding that to tick 200 yields 100.
    if (closeGap) ShiftDeckEvents(deck, to + 1, DWORD(0) - (to - from + 1));
    AppendEndMarker();
    CleanUpStateEvents(deck);
    m_modified = 1;
}

// Handles the flagged decks in a single scan. Events of no deck are taken whatever the flags say.
// Unlike ExtractOneDeck it adds no opening or closing events to the destination, which gets only
// copies of what lies in the range.
void CSessionList::ExtractRangeForDecks(const DeckFlags flags, CSessionList* destination, DWORD from, DWORD to,
                                        BOOL cut, BOOL closeGap, BOOL rebase) {
    if (!destination || destination == this || IsEmpty() || to < from) return;
    std::vector<CKorvelEvent*> endMarkers = DetachEndMarkers();
    ComputeStateAt(from, m_records[kRangeStart]);
    ComputeStateAt(to, m_records[kRangeEnd]);
    ComputeStateAt(from - 1, m_records[kBeforeStart]);
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    // Only the deck states are mended here, from the records, which still describe the list as it
    // was before the cut.
    if (cut) {
        for (int d = 0; d < 16; ++d) {
            if (!flags[d]) continue;
            const WORD after = WORD(m_records[kAfterEnd].state[d]);
            if (after & DeckPlaying) InsertStateEvent(d, after, to + 1);
            if (from > 0 && (m_records[kBeforeStart].state[d] & DeckPlaying))
                InsertStateEvent(d, DeckLoaded, from - 1);
        }
    }
    std::vector<CKorvelEvent*> copies;
    ForEachScanned(*this, [&](POSITION here, const CKorvelEvent& e) {
        // The deck number is checked before it indexes the flags, so deck events numbered 16 and
        // up stay where they are.
        if (e.IsDeckEvent() && (e.GetDeck() >= 16 || flags[e.GetDeck()] != 1)) return true;
        if (e.GetTime() > to) return false;
        if (e.GetTime() < from) return true;
        CopyEvent(e, e.GetTime(), copies);
        if (cut) DeleteAt(here);
        return true;
    });
    destination->MergeSorted(copies);
    if (rebase) destination->RebaseTo(from);
    if (!cut) return ReattachEndMarkers(endMarkers);
    DeleteEvents(endMarkers);
    // The same wrapped distance as in ExtractRange: 100 - 199 - 1 is -100.
    if (closeGap) ShiftFlaggedDeckEvents(flags, to + 1, from - to - 1);
    AppendEndMarker();
    CleanUpStateEventsForDecks(flags);
    m_modified = 1;
}

// Moves the selected events at or after a tick by delta, which may be a wrapped negative number.
// They land behind unmoved events of the same tick and keep their order among themselves.
void CSessionList::ShiftEvents(const std::function<bool(const CKorvelEvent&)>& selected, DWORD from, DWORD delta) {
    // Taken out first and put back in one pass, so an event never moves twice.
    std::vector<CKorvelEvent*> moved;
    ForEachScanned(*this, [&](POSITION here, const CKorvelEvent& e) {
        if (e.GetTime() >= from && selected(e)) moved.push_back(DetachAt(here));
        return true;
    });
    for (CKorvelEvent* e : moved) e->SetTime(e->GetTime() + delta);
    MergeSorted(moved);
}

// Each pass takes just one deck number, so with all decks no event is shifted twice. The number
// alone decides: crossfader events are inserted with deck 0 and move with that deck.
void CSessionList::ShiftDeckEvents(int deck, DWORD from, DWORD delta) {
    if (IsEmpty() || deck < 0 || deck > kAllDecks) return;
    for (int d = deck == kAllDecks ? 0 : deck; d < 16 && (deck == kAllDecks || d == deck); ++d)
        ShiftEvents([d](const CKorvelEvent& e) { return e.GetDeck() == d; }, from, delta);
}

// One pass serves all flagged decks; numbers of 16 and up are kept from indexing the flags.
void CSessionList::ShiftFlaggedDeckEvents(const DeckFlags flags, DWORD from, DWORD delta) {
    if (IsEmpty()) return;
    ShiftEvents([flags](const CKorvelEvent& e) { return e.GetDeck() < 16 && flags[e.GetDeck()] != 0; }, from, delta);
}

// No event may lie before the given tick, or its time wraps to a huge value. The order needs no
// repair, as every event moves by the same amount.
void CSessionList::RebaseTo(DWORD tick) {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        e->SetTime(e->GetTime() - tick);
    }
    m_modified = 1;
}

// Changes the list in place, so a source passed to PasteAt with a single deck, or to MergeFrom,
// keeps the new deck numbers afterwards. Events of no deck keep theirs.
void CSessionList::RetargetDeckEvents(int deck) {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->IsDeckEvent()) e->SetDeck(WORD(deck));
    }
    m_modified = 1;
}

// Collects the copies first and merges them in one go. The source keeps its events, but is sent
// back to tick 0 at the end.
void CSessionList::CopyEventsFrom(CSessionList* source, DWORD offset,
                                  const std::function<bool(const CKorvelEvent&)>& selected) {
    std::vector<CKorvelEvent*> copies;
    for (POSITION pos = source->GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(source->GetNext(pos));
        if (selected(*e)) CopyEvent(*e, e->GetTime() + offset, copies);
    }
    MergeSorted(copies);
    source->SeekTick(0);
}

// The state behind the range is read and written down before the paste; otherwise the pasted
// events would decide whether the deck plays on after it.
void CSessionList::PasteDeckEvents(int deck, CSessionList* source, DWORD offset, DWORD to) {
    WORD after = 0;
    GetDeckStateAt(deck, after, to + 1);
    if (after & DeckPlaying) InsertStateEvent(deck, after, to + 1);
    CopyEventsFrom(source, offset, [deck](const CKorvelEvent& e) { return e.GetDeck() == deck; });
}

// The paste tick serves as the offset, so the source's ticks are expected to count from 0, as
// RebaseTo leaves them. With insert 1 a gap opens first: pasting at 100 up to 199 moves an event
// at 100 to 200. Without it, the pasted events mix with those already there.
void CSessionList::PasteAt(int deck, CSessionList* source, DWORD at, DWORD to, BOOL insert) {
    if (!source || source == this || deck < 0 || deck > kAllDecks) return;
    RemoveEndMarkers();
    if (deck == kAllDecks) {
        for (int d = 0; d < 16; ++d) {
            // A deck for which the source brings nothing gets no gap and keeps its timing.
            if (insert == 1 && source->HasDeckEvents(d)) ShiftDeckEvents(d, at, to - at + 1);
            PasteDeckEvents(d, source, at, to);
        }
    } else {
        // The source's deck events become the target deck's first, so the
        // gap opens whenever the source brings deck events of any deck.
        source->RetargetDeckEvents(deck);
        if (insert == 1 && source->HasDeckEvents(deck)) ShiftDeckEvents(deck, at, to - at + 1);
        PasteDeckEvents(deck, source, at, to);
    }
    AppendEndMarker();
    CleanUpStateEvents(deck);
    m_modified = 1;
}

void CSessionList::PasteFlaggedDeckEvents(const DeckFlags flags, CSessionList* source, DWORD offset, DWORD to) {
    // After the range each deck goes on as the list had it: its state, and
    // the controls it holds an event for (a cut may have taken a deck's
    // only ones: then the pasted values stay in force, none is invented).
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    const TrackStateRecord& after = m_records[kAfterEnd];
    for (int d = 0; d < 16; ++d) {
        if (!flags[d] || !(after.state[d] & DeckLoaded)) continue;
        // FindLastValue reads the list and not the record, because it tells a control that was set
        // from one that has no event.
        Insert(to + 1, DeckState, d, WORD(after.state[d]), 0, 0);
        for (WORD type : {Transpose, Pan, Volume}) {
            SHORT value = 0;
            if (FindLastValue(type, d, to + 1, value)) Insert(to + 1, type, d, WORD(value), 1, 1);
        }
    }
    // With no deck flagged, this call writes only the scratch state; the deck states were written
    // above.
    const DeckFlags none = {};
    InsertRecordStateForDecks(none, to + 1, after);
    CopyEventsFrom(source, offset,
                   [flags](const CKorvelEvent& e) { return e.GetDeck() < 16 && flags[e.GetDeck()] != 0; });
}

// Unlike PasteAt, the gap opens on all flagged decks, whether or not the source has events for
// them.
void CSessionList::PasteDecksAt(const DeckFlags flags, CSessionList* source, DWORD at, DWORD to, BOOL insert) {
    if (!source || source == this) return;
    RemoveEndMarkers();
    if (insert == 1) ShiftFlaggedDeckEvents(flags, at, to - at + 1);
    PasteFlaggedDeckEvents(flags, source, at, to);
    AppendEndMarker();
    CleanUpStateEventsForDecks(flags);
    m_modified = 1;
}

// The range test relies on the scratch event types being numbered in one run from ScratchSetting
// to ScratchMove.
void CSessionList::PasteScratchEvents(CSessionList* source, DWORD offset) {
    if (!source || source == this) return;
    CopyEventsFrom(source, offset,
                   [](const CKorvelEvent& e) { return e.GetType() >= ScratchSetting && e.GetType() <= ScratchMove; });
}

void CSessionList::PasteReservedEvents(CSessionList* source, DWORD offset) {
    if (!source || source == this) return;
    CopyEventsFrom(source, offset,
                   [](const CKorvelEvent& e) { return e.GetType() == Reserved15 || e.GetType() == Reserved16; });
}

// Like the other pastes by type, this leaves end markers, gaps and the state after the paste to
// the caller.
void CSessionList::PasteCrossfaderEvents(CSessionList* source, DWORD offset) {
    if (!source || source == this) return;
    CopyEventsFrom(source, offset,
                   [](const CKorvelEvent& e) { return e.GetType() == Transformer || e.GetType() == Crossfader; });
}

void CSessionList::PasteMasterGainEvents(CSessionList* source, DWORD offset) {
    if (!source || source == this) return;
    CopyEventsFrom(source, offset, [](const CKorvelEvent& e) { return e.GetType() == MasterGain; });
}

// IsDeckEvent is needed beside the number, because crossfader events also carry deck 0.
void CSessionList::CopyDeckEventsFrom(CSessionList* source, int deck) {
    if (!source || source == this) return;
    CopyEventsFrom(source, 0, [deck](const CKorvelEvent& e) { return e.IsDeckEvent() && e.GetDeck() == deck; });
}

// Cuts the range and pastes the source over it without moving what follows. The state behind the
// range is recorded and inserted at to + 1 before the cut, so the part after it goes on as before.
void CSessionList::ReplaceRange(int deck, CSessionList* source, DWORD from, DWORD to) {
    if (!source || source == this || deck < 0 || deck > kAllDecks) return;
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    InsertRecordState(deck, to + 1, m_records[kAfterEnd]);
    CSessionList removed;
    for (int d = deck == kAllDecks ? 0 : deck; d < 16 && (deck == kAllDecks || d == deck); ++d) {
        // With all decks, one that the source has no events for keeps its own events in the range.
        if (deck == kAllDecks && !source->HasDeckEvents(d)) continue;
        CutRange(d, &removed, from, to);
        // Emptied each time, so every cut starts with a bare list; the removed events are not
        // wanted.
        removed.Clear();
    }
    PasteAt(deck, source, from, to, 0);
    m_modified = 1;
}

void CSessionList::MergeFrom(int deck, CSessionList* source, DWORD offset) {
    if (!source || source == this || source->IsEmpty()) return;
    // Any other deck value keeps the deck numbers of the source.
    if (deck >= 0 && deck < 16) source->RetargetDeckEvents(deck);
    // The merged list keeps one end marker, behind its last event.
    const bool hadMarker = !IsEmpty() && EventAt(GetTailPosition())->IsEndMarker();
    // Both markers must be looked up before the merge: RemoveEndMarkers drops this list's own, and
    // CopyEvent skips the source's.
    const bool sourceMarker = source->EventAt(source->GetTailPosition())->IsEndMarker();
    RemoveEndMarkers();
    CopyEventsFrom(source, offset, [](const CKorvelEvent&) { return true; });
    if (hadMarker || sourceMarker) AppendEndMarker();
}
