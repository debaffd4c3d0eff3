#include "model/SessionList.h"

#include "mfc/Archive.h"
#include "model/SessionScan.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using namespace SessionEvents;

IMPLEMENT_SERIAL(CSessionList, CObList, 2)

CSessionEventTarget* g_pSessionSong = nullptr;

namespace {

bool IsActionType(WORD type) {
    return type == DeckState || type == ScratchStart || type == Transformer || type == Crossfader ||
           type == MasterGain || type == Reserved15 || type == Reserved16;
}

// Seconds of a stretch of ticks at a tempo; nothing at a tempo of zero or
// below (an end marker's tempo) or NaN, so no walk divides by zero.
double SegmentSeconds(double ticks, double bpm) {
    if (!(bpm > 0.0)) return 0.0;
    return ticks / TICKS_PER_BEAT * 60.0 / bpm;
}

// A count from a computed double: NaN and negatives give 0, the top is held.
double Bounded(double v, double top) { return v > 0.0 ? std::min(v, top) : 0.0; }

}  // namespace

void TrackStateRecord::Reset() {
    for (int i = 0; i < 16; ++i) state[i] = volume[i] = pan[i] = transpose[i] = 0;
    tempo = 0.0f;
    tick = 0;
    for (int s = 0; s < 2; ++s) {
        scratchMode[s] = 0;
        scratchSpeed[s] = 0.0;
        scratchStart[s] = 1;
    }
    crossfader = 100;
}

CSessionList::CSessionList() = default;

void CSessionList::Clear() {
    if (IsEmpty()) return;
    for (POSITION pos = GetHeadPosition(); pos;) delete static_cast<CKorvelEvent*>(GetNext(pos));
    RemoveAll();
    m_cursor = nullptr;
    m_current = nullptr;
    m_modified = 1;
}

BOOL CSessionList::HasContent() const {
    return !IsEmpty() && EventAt(GetTailPosition())->GetTime() > kEndMarkerGap;
}

BOOL CSessionList::HasDeckEvents(int deck) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<const CKorvelEvent*>(GetNext(pos));
        if (e->IsDeckEvent() && e->GetDeck() == deck) return 1;
    }
    return 0;
}

BOOL CSessionList::UsesSeveralTracks() const {
    int first = -1;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<const CKorvelEvent*>(GetNext(pos));
        if (!e->IsDeckEvent()) continue;
        if (first < 0) first = e->GetDeck();
        else if (e->GetDeck() != first) return 1;
    }
    return 0;
}

void CSessionList::CopyFrom(const CSessionList& other) {
    if (&other == this) return;  // clearing first would lose the events
    Clear();
    if (other.IsEmpty()) return;
    for (POSITION pos = other.GetHeadPosition(); pos;)
        AddTail(new CKorvelEvent(*static_cast<const CKorvelEvent*>(other.GetNext(pos))));
    m_modified = 1;
}

CKorvelEvent* CSessionList::DetachAt(POSITION position) {
    // Keep the play cursor off the node that goes away.
    CKorvelEvent* e = EventAt(position);
    if (e == m_current) m_current = nullptr;
    if (position == m_cursor) GetNext(m_cursor);
    RemoveAt(position);
    return e;
}

void CSessionList::DeleteAt(POSITION position) { delete DetachAt(position); }

WORD CSessionList::DeleteRange(DWORD from, DWORD to) {
    WORD count = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        const DWORD t = EventAt(here)->GetTime();
        GetNext(pos);
        if (t >= from && t <= to) {
            DeleteAt(here);
            ++count;
        }
    }
    m_modified = 1;
    return count;
}

POSITION CSessionList::FindFirstActionEvent() const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (IsActionType(static_cast<const CKorvelEvent*>(GetNext(pos))->GetType())) return here;
    }
    return nullptr;
}

void CSessionList::SeekTick(DWORD tick) {
    m_current = nullptr;
    m_cursor = nullptr;
    if (IsEmpty()) return;
    POSITION pos = GetHeadPosition();
    if (tick != 0) {
        for (POSITION scan = pos; scan;) {
            POSITION here = scan;
            if (static_cast<CKorvelEvent*>(GetNext(scan))->GetTime() >= tick) {
                pos = here;
                break;
            }
        }
    }
    m_cursor = pos;
    m_current = static_cast<CKorvelEvent*>(GetNext(m_cursor));
}

POSITION CSessionList::InsertSorted(CKorvelEvent* event, int mode, int before) {
    m_modified = 1;
    // Mode 1 keeps a new event behind the leading tempo and scratch settings
    // of its tick (the ones every pass leaves alone), never out of tick order.
    SessionScan scan(*this);
    const DWORD tick = event->GetTime();
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        m_current = static_cast<CKorvelEvent*>(GetNext(pos));
        m_cursor = pos;
        const DWORD t = m_current->GetTime();
        if (mode == 1 && scan.Skips(here, *m_current) && t <= tick) continue;
        if (before ? t >= tick : t > tick) return InsertBefore(here, event);
    }
    return AddTail(event);
}

DWORD CSessionList::GetEndTick() const {
    return IsEmpty() ? 0 : EventAt(GetTailPosition())->GetTime();
}

void CSessionList::RemoveEndMarkers() {
    std::vector<CKorvelEvent*> markers = DetachEndMarkers();
    DeleteEvents(markers);
}

// The end markers out of the list for a pass that reads the events only; a
// copy puts them back where they stood, so copying never moves the end.
std::vector<CKorvelEvent*> CSessionList::DetachEndMarkers() {
    std::vector<CKorvelEvent*> markers;
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (static_cast<CKorvelEvent*>(GetNext(pos))->IsEndMarker()) markers.push_back(DetachAt(here));
    }
    return markers;
}

// Only the last marker goes back, and only where it still ends the list (a
// stray marker among the events is dropped, as every pass drops it).
void CSessionList::ReattachEndMarkers(std::vector<CKorvelEvent*>& markers) {
    CKorvelEvent* last = markers.empty() ? nullptr : markers.back();
    if (last && !IsEmpty() && last->GetTime() >= GetEndTick()) {
        markers.pop_back();
        const auto modified = m_modified;  // putting it back changes nothing
        AddTail(last);
        m_modified = markers.empty() ? modified : 1;
    }
    DeleteEvents(markers);
    AppendEndMarker();
}

void CSessionList::DeleteEvents(std::vector<CKorvelEvent*>& events) {
    for (CKorvelEvent* event : events) delete event;
    events.clear();
}

void CSessionList::AppendEndMarker() {
    if (IsEmpty()) return;
    const CKorvelEvent* last = EventAt(GetTailPosition());
    if (last->IsEndMarker()) return;
    InsertSorted(new CKorvelEvent(last->GetTime() + kEndMarkerGap, Tempo, 0.0), 0, 0);
}

BOOL CSessionList::SetStartTempo(float bpm) {
    if (IsEmpty()) return 0;
    CKorvelEvent* first = EventAt(GetHeadPosition());
    if (first->GetType() != Tempo) return 0;
    first->SetValue(bpm);
    return 1;
}

LONG CSessionList::TickToMilliseconds(DWORD tick) {
    // Every Tempo event and the last event close a segment. An end marker's
    // tempo of 0.0 does not replace the running tempo: time goes on at the
    // last real tempo instead of dividing by zero.
    double seconds = 0.0, bpm = 120.0, segmentStart = 0.0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetTime() >= tick)
            return LONG(Bounded((seconds + SegmentSeconds(tick - segmentStart, bpm)) * 1000.0, 2147483647.0));
        if (e->GetType() != Tempo && pos) continue;
        seconds += SegmentSeconds(e->GetTime() - segmentStart, bpm);
        if (e->GetValue() > 0.0) bpm = e->GetValue();
        segmentStart = e->GetTime();
    }
    return LONG(Bounded(seconds * 1000.0, 2147483647.0));
}

double CSessionList::GetLengthSeconds(float startTempo) const {
    if (IsEmpty()) return 0.0;
    double seconds = 0.0, bpm = startTempo, segmentStart = 0.0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<const CKorvelEvent*>(GetNext(pos));
        if (e->GetType() != Tempo && pos) continue;
        seconds += SegmentSeconds(double(e->GetTime()) - segmentStart, bpm);
        if (e->IsEndMarker()) break;
        bpm = e->GetValue();
        segmentStart = e->GetTime();
    }
    return std::max(seconds, 1.0);
}

DWORD CSessionList::GetRenderSize(float startTempo, DWORD sampleRate, WORD channels, BOOL sixteenBit) const {
    const DWORD size = DWORD(Bounded(std::trunc(double(sampleRate) * GetLengthSeconds(startTempo) * channels), 2147483647.0));
    return sixteenBit == 1 ? size * 2 : size;
}

void CSessionList::SwapPlatters() {
    // Decks 0-7 and 8-15 trade places.
    for (POSITION pos = GetHeadPosition(); pos;) {
        CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (!e->IsDeckEvent()) continue;
        const WORD d = e->GetDeck();
        e->SetDeck(d < 8 ? WORD(d + 8) : WORD(d - 8));
    }
    m_modified = 1;
}

void CSessionList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)GetCount());
        for (POSITION pos = GetHeadPosition(); pos;) ar.WriteObject(GetNext(pos));
        m_version = 2;
        ar << m_version;
        return;
    }
    // Events only, each object once: anything else in a file is refused
    // before it can reach the list.
    m_cursor = nullptr;
    m_current = nullptr;
    m_loaded = 0;
    std::unordered_set<CObject*> seen;
    for (DWORD count = ar.ReadCount(); count > 0; --count) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CKorvelEvent));
        if (!object || !seen.insert(object).second) AfxThrowArchiveException(CArchiveException::badIndex);
        AddTail(object);
    }
    WORD version = 0;
    ar >> version;
    if (version != 1 && version != 2) return;
    if (version == 1) UpgradeVersion1();
    m_loaded = 1;
    m_modified = 0;
}

void CSessionList::UpgradeVersion1() {
    if (IsEmpty()) return;
    int lastWord[16];
    std::fill(lastWord, lastWord + 16, 0);
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetType() == DeckState && e->GetDeck() < 16) lastWord[e->GetDeck()] = e->GetState();
    }
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetType() == DeckState && e->GetTime() == 0 && (e->GetState() & DeckLoaded) &&
            !(e->GetState() & 0xFF))
            DeleteAt(here);
    }
    if (IsEmpty()) return;
    const DWORD end = GetEndTick();
    const DWORD stopTick = end > kEndMarkerGap ? end - kEndMarkerGap : 0;
    for (int deck = 0; deck < 16; ++deck)
        if (lastWord[deck] & DeckPlaying)
            InsertSorted(new CKorvelEvent(stopTick, DeckState, WORD(deck), WORD(DeckLoaded)), 0, 0);
}
