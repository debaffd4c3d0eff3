// Cut, copy, shift, rebase, paste, replace and merge passes over tick ranges.
#include "model/SessionList.h"

#include <vector>

using namespace SessionEvents;

namespace {

// Which events a cut's scan passes over. The scan walks from the head: a
// punched-in list keeps no state event at tick 0, so its first action event
// can lie behind the volume, pan and transpose events of the range, and a
// deck's own events are taken wherever they stand. Only the leading tempo and
// scratch-setting events of a recording, in front of the first action event,
// stay out of every cut.
class CutScan {
public:
    explicit CutScan(const CSessionList& list) : m_firstAction(list.FindFirstActionEvent()) {}
    // Asked for each event in list order from the head.
    bool Skips(POSITION here, const CKorvelEvent& e) {
        if (here == m_firstAction) m_leading = false;
        return m_leading && !e.IsDeckEvent();
    }

private:
    POSITION m_firstAction;
    bool m_leading = true;
};

}  // namespace

void CSessionList::CopyEvent(const CKorvelEvent& event, DWORD tick) {
    if (event.IsEndMarker()) return;
    CKorvelEvent* copy = new CKorvelEvent(event);
    copy->SetTime(tick);
    InsertSorted(copy, 0, 0);
}

// The one-deck step of an extract. Events that belong to no deck are taken
// with the single deck, or with deck 0 when all decks are extracted, so a copy
// holds each of them once.
void CSessionList::ExtractOneDeck(int deck, CSessionList* destination, DWORD from, DWORD to, BOOL cut) {
    const bool shared = !m_allDecksPass || deck == 0;
    WORD word = 0;
    GetDeckStateAt(deck, word, from);
    destination->InsertStateEvent(deck, word, from);
    destination->InsertStateEvent(deck, DeckLoaded, to);
    destination->InsertRecordControls(deck, from, m_records[kRangeStart]);
    destination->InsertRecordControls(deck, to, m_records[kRangeEnd]);
    if (!m_allDecksPass) {
        SHORT position = 100;
        GetCrossfaderAt(position, from);
        destination->InsertCrossfaderEvent(position, from);
    }
    if (cut) {
        WORD after = 0;
        GetDeckStateAt(deck, after, to + 1);
        if (after & DeckPlaying) {
            InsertStateEvent(deck, after, to + 1);
            InsertRecordControls(deck, to + 1, m_records[kAfterEnd]);
        }
        if (shared) InsertScratchStartsFromRecord(to + 1, m_records[kAfterEnd]);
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
    CutScan scan(*this);
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (scan.Skips(here, *e)) continue;
        const bool deckEvent = e->IsDeckEvent();
        if (deckEvent ? e->GetDeck() != deck : !shared) continue;
        if (e->GetTime() > to) break;
        if (e->GetTime() < from) continue;
        destination->CopyEvent(*e, e->GetTime());
        if (cut) DeleteAt(here);
    }
}

void CSessionList::ExtractRange(int deck, CSessionList* destination, DWORD from, DWORD to, BOOL cut, BOOL closeGap,
                                BOOL rebase) {
    if (!destination || destination == this || IsEmpty() || to < from || deck < 0 || deck > kAllDecks) return;
    RemoveEndMarkers();
    ComputeStateAt(from, m_records[kRangeStart]);
    ComputeStateAt(to, m_records[kRangeEnd]);
    ComputeStateAt(from - 1, m_records[kBeforeStart]);
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    m_allDecksPass = deck == kAllDecks;
    for (int d = m_allDecksPass ? 0 : deck; d < 16 && (m_allDecksPass || d == deck); ++d)
        ExtractOneDeck(d, destination, from, to, cut);
    m_allDecksPass = false;
    if (deck == kAllDecks) {
        destination->InsertScratchStartsFromRecord(from, m_records[kRangeStart]);
        destination->InsertScratchReleasesFromRecord(to, m_records[kRangeEnd]);
        destination->InsertCrossfaderFromRecord(from, m_records[kRangeStart]);
    }
    if (rebase) destination->RebaseTo(from);
    if (cut && closeGap) ShiftDeckEvents(deck, to + 1, DWORD(0) - (to - from + 1));
    AppendEndMarker();
    CleanUpStateEvents(deck);
    m_modified = 1;
}

void CSessionList::ExtractRangeForDecks(const DeckFlags flags, CSessionList* destination, DWORD from, DWORD to,
                                        BOOL cut, BOOL closeGap, BOOL rebase) {
    if (!destination || destination == this || IsEmpty() || to < from) return;
    RemoveEndMarkers();
    ComputeStateAt(from, m_records[kRangeStart]);
    ComputeStateAt(to, m_records[kRangeEnd]);
    ComputeStateAt(from - 1, m_records[kBeforeStart]);
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    if (cut) {
        for (int d = 0; d < 16; ++d) {
            if (!flags[d]) continue;
            const WORD after = WORD(m_records[kAfterEnd].state[d]);
            if (after & DeckPlaying) InsertStateEvent(d, after, to + 1);
            if (from > 0 && (m_records[kBeforeStart].state[d] & DeckPlaying))
                InsertStateEvent(d, DeckLoaded, from - 1);
        }
    }
    CutScan scan(*this);
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (scan.Skips(here, *e)) continue;
        if (e->IsDeckEvent() && (e->GetDeck() >= 16 || flags[e->GetDeck()] != 1)) continue;
        if (e->GetTime() > to) break;
        if (e->GetTime() < from) continue;
        destination->CopyEvent(*e, e->GetTime());
        if (cut) DeleteAt(here);
    }
    if (rebase) destination->RebaseTo(from);
    if (cut && closeGap) ShiftFlaggedDeckEvents(flags, to + 1, from - to - 1);
    AppendEndMarker();
    CleanUpStateEventsForDecks(flags);
    m_modified = 1;
}

void CSessionList::ShiftEvents(const std::function<bool(const CKorvelEvent&)>& selected, DWORD from, DWORD delta) {
    // Taken out first and put back one by one, so an event never moves twice.
    std::vector<CKorvelEvent*> moved;
    for (POSITION pos = FindFirstActionEvent(); pos;) {
        POSITION here = pos;
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetTime() >= from && selected(*e)) moved.push_back(DetachAt(here));
    }
    for (CKorvelEvent* e : moved) {
        e->SetTime(e->GetTime() + delta);
        InsertSorted(e, 0, 0);
    }
    m_modified = 1;
}

void CSessionList::ShiftDeckEvents(int deck, DWORD from, DWORD delta) {
    if (IsEmpty() || deck < 0 || deck > kAllDecks) return;
    for (int d = deck == kAllDecks ? 0 : deck; d < 16 && (deck == kAllDecks || d == deck); ++d)
        ShiftEvents([d](const CKorvelEvent& e) { return e.GetDeck() == d; }, from, delta);
}

void CSessionList::ShiftFlaggedDeckEvents(const DeckFlags flags, DWORD from, DWORD delta) {
    if (IsEmpty()) return;
    ShiftEvents([flags](const CKorvelEvent& e) { return e.GetDeck() < 16 && flags[e.GetDeck()] != 0; }, from, delta);
}

void CSessionList::RebaseTo(DWORD tick) {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        e->SetTime(e->GetTime() - tick);
    }
    m_modified = 1;
}

void CSessionList::RetargetDeckEvents(int deck) {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->IsDeckEvent()) e->SetDeck(WORD(deck));
    }
    m_modified = 1;
}

void CSessionList::CopyEventsFrom(CSessionList* source, DWORD offset,
                                  const std::function<bool(const CKorvelEvent&)>& selected) {
    for (POSITION pos = source->GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(source->GetNext(pos));
        if (selected(*e)) CopyEvent(*e, e->GetTime() + offset);
    }
    source->SeekTick(0);
    m_modified = 1;
}

void CSessionList::PasteDeckEvents(int deck, CSessionList* source, DWORD offset, DWORD to) {
    WORD after = 0;
    GetDeckStateAt(deck, after, to + 1);
    if (after & DeckPlaying) InsertStateEvent(deck, after, to + 1);
    CopyEventsFrom(source, offset, [deck](const CKorvelEvent& e) { return e.GetDeck() == deck; });
}

void CSessionList::PasteAt(int deck, CSessionList* source, DWORD at, DWORD to, BOOL insert) {
    if (!source || source == this || deck < 0 || deck > kAllDecks) return;
    RemoveEndMarkers();
    if (deck == kAllDecks) {
        for (int d = 0; d < 16; ++d) {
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
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    InsertRecordStateForDecks(flags, to + 1, m_records[kAfterEnd]);
    CopyEventsFrom(source, offset,
                   [flags](const CKorvelEvent& e) { return e.GetDeck() < 16 && flags[e.GetDeck()] != 0; });
}

void CSessionList::PasteDecksAt(const DeckFlags flags, CSessionList* source, DWORD at, DWORD to, BOOL insert) {
    if (!source || source == this) return;
    RemoveEndMarkers();
    if (insert == 1) ShiftFlaggedDeckEvents(flags, at, to - at + 1);
    PasteFlaggedDeckEvents(flags, source, at, to);
    AppendEndMarker();
    CleanUpStateEventsForDecks(flags);
    m_modified = 1;
}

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

void CSessionList::PasteCrossfaderEvents(CSessionList* source, DWORD offset) {
    if (!source || source == this) return;
    CopyEventsFrom(source, offset,
                   [](const CKorvelEvent& e) { return e.GetType() == Transformer || e.GetType() == Crossfader; });
}

void CSessionList::ReplaceRange(int deck, CSessionList* source, DWORD from, DWORD to) {
    if (!source || source == this || deck < 0 || deck > kAllDecks) return;
    ComputeStateAt(to + 1, m_records[kAfterEnd]);
    InsertRecordState(deck, to + 1, m_records[kAfterEnd]);
    CSessionList removed;
    for (int d = deck == kAllDecks ? 0 : deck; d < 16 && (deck == kAllDecks || d == deck); ++d) {
        if (deck == kAllDecks && !source->HasDeckEvents(d)) continue;
        CutRange(d, &removed, from, to);
        removed.Clear();
    }
    PasteAt(deck, source, from, to, 0);
    m_modified = 1;
}

void CSessionList::MergeFrom(int deck, CSessionList* source, DWORD offset) {
    if (!source || source == this || source->IsEmpty()) return;
    if (deck >= 0 && deck < 16) source->RetargetDeckEvents(deck);
    // The merged list keeps one end marker, behind its last event.
    const bool hadMarker = !IsEmpty() && EventAt(GetTailPosition())->IsEndMarker();
    const bool sourceMarker = source->EventAt(source->GetTailPosition())->IsEndMarker();
    RemoveEndMarkers();
    CopyEventsFrom(source, offset, [](const CKorvelEvent&) { return true; });
    if (hadMarker || sourceMarker) AppendEndMarker();
}
