// Volume, pan, transpose and tempo staircases over a tick range, and the
// initial tempo. Record 4 answers the value-at queries while a ramp works
// and is dropped afterwards, so no later edit reads a stale answer.
#include "model/SessionList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace SessionEvents;

namespace {

// Compared with the arguments before they are turned into a BYTE; it lies outside the level and
// pan range 0..127.
const signed char kFoundControl = -128;  // start/end: the deck's value at that tick
const SHORT kFoundTranspose = 128;

bool InDeck(int d, int deck) { return deck == CSessionList::kAllDecks || d == deck; }

}  // namespace

void CSessionList::RampVolume(int deck, DWORD from, DWORD to, signed char start, signed char end) {
    RampControl(deck, from, to, start, end, Volume);
}

void CSessionList::RampPan(int deck, DWORD from, DWORD to, signed char start, signed char end) {
    RampControl(deck, from, to, start, end, Pan);
}

// Replaces the deck's events of one type in the range by a staircase with one step per unit of
// value. The old values at both ends and just behind the range are read first, because the
// deletion removes the events they come from.
void CSessionList::RampControl(int deck, DWORD from, DWORD to, signed char start, signed char end, WORD type) {
    if (to < from || deck < 0 || deck > kAllDecks) return;
    auto valueAt = [&](int d, DWORD tick) {
        SHORT v = 0;
        type == Volume ? GetVolumeAt(d, v, tick) : GetPanAt(d, v, tick);
        return v;
    };
    RemoveEndMarkers();
    // Both ends count, so 0 to 95 is 96 ticks. In double the + 1 cannot wrap.
    const double length = double(to) - from + 1;
    TrackStateRecord& cache = m_records[kQueryCache];
    BYTE startValue[16], endValue[16];
    // The record describes one tick only, so it is computed anew before the values at another tick
    // are asked for.
    ComputeStateAt(from, cache);
    for (int d = 0; d < 16; ++d) startValue[d] = BYTE(start == kFoundControl ? valueAt(d, from) : start);
    ComputeStateAt(to, cache);
    for (int d = 0; d < 16; ++d) endValue[d] = BYTE(end == kFoundControl ? valueAt(d, to) : end);

    // Pins the old value right behind the range for loaded decks; otherwise the ramp's last value
    // would carry on into the events that follow.
    if (to + 1 < GetEndTick()) {
        ComputeStateAt(to + 1, cache);
        for (int d = 0; d < 16; ++d) {
            WORD word = 0;
            GetDeckStateAt(d, word, to + 1);
            if (InDeck(d, deck) && (word & DeckLoaded)) Insert(to + 1, type, d, WORD(valueAt(d, to + 1)), 1, 1);
        }
    }
    cache.Reset();
    DeleteTypeRange(deck, from, to, type);
    const DWORD endTick = GetEndTick();
    for (int d = 0; d < 16; ++d) {
        if (!InDeck(d, deck)) continue;
        // This compares the arguments, not the values found. If both ask for the found value, the
        // one at the start of the range is held throughout.
        if (start == end) {
            Insert(from, type, d, startValue[d], 1, 1);
            continue;
        }
        // From 100 to 103 there are 4 steps; over 96 ticks each lasts 24, so the values fall on
        // ticks 0, 24, 48 and 72 after the start. Equal found values give one step, so the
        // division below is never by zero.
        const int steps = std::abs(endValue[d] - startValue[d]) + 1;
        const double stepLength = length / steps;
        for (int r = 0; r < steps; ++r) {
            const int value = startValue[d] < endValue[d] ? startValue[d] + r : startValue[d] - r;
            Insert(DWORD(from + r * stepLength), type, d, BYTE(value), 1, 1);
        }
        // The last step begins before the range ends; this event states the end value again on the
        // range's last tick.
        if (to < endTick) Insert(to, type, d, endValue[d], 1, 1);
    }
    RemoveEndMarkers();
    AppendEndMarker();
    m_modified = 1;
}

// A DeckState event that re-asserts a playing deck's word with the
// transposed bit following the transpose value.
void CSessionList::TransposeStateAfter(int deck, DWORD tick, SHORT transpose, int before) {
    WORD word = 0;
    GetDeckStateAt(deck, word, tick);
    if (!(word & DeckPlaying)) return;
    // Any nonzero transpose, up or down, sets the bit; zero clears it.
    word = transpose ? WORD(word | DeckTransposed) : WORD(word & ~DeckTransposed);
    Insert(tick, DeckState, deck, word, 1, before);
}

// Works like RampControl, but a playing deck also needs its state word written along with each
// step, because the word carries a bit that tells whether the deck is transposed.
void CSessionList::RampTranspose(int deck, DWORD from, DWORD to, SHORT start, SHORT end) {
    if (to < from || deck < 0 || deck > kAllDecks) return;
    RemoveEndMarkers();
    const double length = double(to) - from + 1;
    TrackStateRecord& cache = m_records[kQueryCache];
    SHORT startValue[16], endValue[16];
    ComputeStateAt(from, cache);
    for (int d = 0; d < 16; ++d) {
        startValue[d] = start;
        if (start == kFoundTranspose) GetTransposeAt(d, startValue[d], from);
    }
    ComputeStateAt(to, cache);
    for (int d = 0; d < 16; ++d) {
        endValue[d] = end;
        if (end == kFoundTranspose) GetTransposeAt(d, endValue[d], to);
    }
    // Keeps the transpose behind the range as it was. The state word goes with it, since the ramp
    // may have left the transposed bit in the other position.
    if (to + 1 < GetEndTick()) {
        ComputeStateAt(to + 1, cache);
        for (int d = 0; d < 16; ++d) {
            WORD word = 0;
            GetDeckStateAt(d, word, to + 1);
            if (!InDeck(d, deck) || !(word & DeckLoaded)) continue;
            SHORT transpose = 0;
            GetTransposeAt(d, transpose, to + 1);
            InsertTransposeEvent(d, transpose, to + 1);
            if (word & DeckPlaying)
                Insert(to + 1, DeckState, d, transpose ? WORD(word | DeckTransposed) : WORD(word & ~DeckTransposed), 1, 1);
        }
    }
    cache.Reset();
    DeleteTransposeRange(deck, from, to);
    const DWORD endTick = GetEndTick();
    for (int d = 0; d < 16; ++d) {
        if (!InDeck(d, deck)) continue;
        if (start == end) {
            InsertTransposeEvent(d, startValue[d], from);
            TransposeStateAfter(d, from, startValue[d], 0);
            continue;
        }
        // Here the end value is not one of the steps: 0 to 4 over 96 ticks writes 0, 1, 2 and 3,
        // each 24 ticks apart, and the 4 comes from the event at the range's last tick. Equal
        // found values give no steps, hence the guard against dividing by zero below.
        const int steps = std::abs(endValue[d] - startValue[d]);
        const double stepLength = steps ? length / steps : length;
        for (int r = 0; r < steps; ++r) {
            const SHORT value = SHORT(startValue[d] < endValue[d] ? startValue[d] + r : startValue[d] - r);
            const DWORD tick = DWORD(from + r * stepLength);
            InsertTransposeEvent(d, value, tick);
            TransposeStateAfter(d, tick, value, 1);
        }
        if (to < endTick) InsertTransposeEvent(d, endValue[d], to);
    }
    RemoveEndMarkers();
    AppendEndMarker();
    m_modified = 1;
}

void CSessionList::RampTempo(DWORD from, DWORD to, float start, float end) {
    // A tempo of 0 BPM or below is the end marker's: no ramp writes one.
    if (to < from || !(start > 0.0f) || !(end > 0.0f)) return;
    const DWORD endTick = GetEndTick();
    RemoveEndMarkers();
    const double length = double(to) - from + 1;
    // No more steps than ticks: a wider ramp would only stack events on one
    // tick. Capped steps are wider than one BPM; the last is the end tempo.
    const float steps = float(std::min(double(std::fabs(end - start)) + 1.0, length));
    // From 120 to 124 BPM over 96 ticks there are 5 steps of 19.2 ticks, which land on ticks 0,
    // 19, 38, 57 and 76 after the start.
    const double stepLength = length / steps;
    // The tempo behind the range is read before the deletion and written there again, so the ramp
    // does not change it. If no tempo is found, the value stays 0 and nothing is written.
    if (to + 1 < endTick) {
        float after = 0.0f;
        GetTempoAt(after, to + 1);
        if (after > 0.0f) InsertValue(to + 1, Tempo, 0, after, 1, 1);
    }
    DeleteTypeRange(kAllDecks, from, to, Tempo);
    if (start == end) {
        InsertValue(from, Tempo, 0, start, 1, 1);
    } else {
        const int count = int(steps);
        // Dividing by count - 1 makes the last step hit the end tempo even when the difference is
        // not whole: 120 to 122.5 gives a count of 3 and the tempos 120, 121.25 and 122.5. With a
        // single step the division would be by zero.
        const double bpmStep = count > 1 ? (double(end) - start) / (count - 1) : 0.0;
        for (int i = 0; i < count; ++i)
            InsertValue(DWORD(from + i * stepLength), Tempo, 0, start + i * bpmStep, 1, 1);
        if (to < GetEndTick()) InsertValue(to, Tempo, 0, end, 1, 1);
    }
    RemoveEndMarkers();
    AppendEndMarker();
    m_modified = 1;
}

// Replaces the tempo events at tick 0 by a single one. The walk stops at the first later event, so
// it relies on the list being in tick order.
void CSessionList::SetInitialTempo(float bpm) {
    if (!(bpm > 0.0f)) return;
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos on before the event is deleted, so the walk never continues from a
        // removed node.
        POSITION here = pos;
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        if (e->GetTime() != 0) break;
        if (e->GetType() == Tempo) DeleteAt(here);
    }
    InsertValue(0, Tempo, 0, bpm, 0, 1);
}
