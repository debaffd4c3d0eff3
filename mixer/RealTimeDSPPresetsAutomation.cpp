// CRealTimeDSPPresets: recording, playback and editing of the XY automation.
#include "mixer/RealTimeDSPPresets.h"

#include "mixer/LockedDWordArray.h"
#include "mixer/Synth.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

namespace {

// Records pad moves and on/off changes as triples of time, position and flags, plays them back and
// edits them. StartRecording opens a time window, and RecordXY and RecordState append to the take;
// MergeTake later puts the take into the main recording, the one that is played and edited.
// StartPlayback sets the clock and the first pending triple, then each PlaybackTick or PlayXY
// applies what has come due. Times are milliseconds from m_startTime, and recording and playback
// switch each other off.
bool InWindow(DWORD t, DWORD from, DWORD to) { return from <= t && t <= to; }

// The largest DWORD, so a pending triple with this time is not reached. PlayXY still tests for it
// by name, because an elapsed time of the same value would satisfy the comparison.
const DWORD kNothingMorePlays = 0xFFFFFFFF;

}  // namespace

FxTripleList FxTriplesFrom(const CLockedDWordArray& array) {
    FxTripleList list;
    // A trailing part of a triple is dropped: 8 words give 2 triples.
    const INT_PTR whole = array.GetSize() / 3;
    list.reserve(static_cast<size_t>(whole));
    for (INT_PTR i = 0; i < whole; ++i)
        list.push_back(FxTriple{array.GetAt(3 * i), array.GetAt(3 * i + 1), array.GetAt(3 * i + 2)});
    return list;
}

void FxTriplesTo(const FxTripleList& list, CLockedDWordArray& array) {
    // Sized first because SetAt writes only to elements that exist; whatever the array held before
    // is replaced.
    array.SetSize(static_cast<INT_PTR>(list.size() * 3), -1);
    for (size_t i = 0; i < list.size(); ++i) {
        array.SetAt(static_cast<INT_PTR>(3 * i), list[i].time);
        array.SetAt(static_cast<INT_PTR>(3 * i + 1), list[i].position);
        array.SetAt(static_cast<INT_PTR>(3 * i + 2), list[i].flags);
    }
}

void CRealTimeDSPPresets::SetPadPlaybackSource(bool automation) {
    if (!g_pSongUI || !g_pSongUI->m_pXYPad) return;
    if (g_pSynth && g_pSynth->IsExporting()) return;
    g_pSongUI->m_pXYPad->SetPlaybackSource(automation ? this : nullptr);
}

// Empties the main recording only; the take stays until the next StartRecording.
void CRealTimeDSPPresets::ClearRecording() { m_pMain->RemoveAll(); }

// A single triple, such as the opening state alone, does not count: 3 words give 0, 6 give 1.
int CRealTimeDSPPresets::HasRecording() const { return m_pMain->GetSize() > 3 ? 1 : 0; }

void CRealTimeDSPPresets::StartRecording(DWORD from, DWORD to) {
    m_windowFrom = from;
    m_windowTo = to;
    m_pTake->RemoveAll();
    m_startTime = Now();
    m_takeIndex = 0;
    // Set, like the window and the start time, before EffectsOff, since RecordState reads them
    // all.
    m_recording = 1;
    m_playingBack = 0;
    m_firstPending = 1;
    EffectsOff();  // writes the opening state triple at time 0
    SetPadPlaybackSource(false);
}

void CRealTimeDSPPresets::RecordXY(WORD x, WORD y) {
    if (!m_recording || !m_pCurrent || !m_pCurrent->m_on || !m_pCurrent->m_xyEnabled) return;
    // Unsigned subtraction stays right when the clock wraps: start 0xFFFFFFF0 and now 0x10 give 32
    // ms.
    const DWORD t = Now() - m_startTime;
    if (!InWindow(t, m_windowFrom, m_windowTo)) return;
    // Thins out dense moves: after one at 100, a move at 110 is dropped and one at 111 kept.
    // m_firstPending lets the first move through, as m_lastRecorded may date from an earlier take.
    if (!m_firstPending && t - m_lastRecorded <= static_cast<DWORD>(m_minimumInterval)) return;
    m_firstPending = 0;
    m_lastRecorded = t;
    m_pTake->Add(t);
    // x fills the high word and y the low: 0x1234 and 0x0056 make 0x12340056.
    m_pTake->Add((static_cast<DWORD>(x) << 16) | y);
    m_pTake->Add(0);
    m_takeIndex = m_pTake->GetSize();
}

void CRealTimeDSPPresets::RecordState() {
    if (!m_recording) return;
    const DWORD t = Now() - m_startTime;
    // The preset index sits in the high word, where ApplyTriple looks for it; index 3 with both
    // bits set gives 0x00030003. State changes are not thinned by the minimum interval.
    DWORD flags = static_cast<DWORD>(m_currentIndex) << 16;
    if (m_pCurrent && m_pCurrent->m_on) flags |= 1;
    if (m_pCurrent && m_pCurrent->m_xyEnabled) flags |= 2;
    if (!InWindow(t, m_windowFrom, m_windowTo)) return;
    m_pTake->Add(t);
    m_pTake->Add(kFxStateTriple);
    m_pTake->Add(flags);
    m_takeIndex = m_pTake->GetSize();
}

// Reads the next whole triple of the main recording; false when none is left.
bool CRealTimeDSPPresets::ReadTriple(FxTriple& triple) {
    if (m_readIndex + 3 > m_pMain->GetSize()) return false;
    triple = FxTriple{m_pMain->GetAt(m_readIndex), m_pMain->GetAt(m_readIndex + 1), m_pMain->GetAt(m_readIndex + 2)};
    m_readIndex += 3;
    return true;
}

void CRealTimeDSPPresets::ReadNextTriple() {
    if (!ReadTriple(m_currentTriple)) m_currentTriple.time = kNothingMorePlays;
}

void CRealTimeDSPPresets::StartPlayback(DWORD from) {
    // Cleared before EffectsOff, so that switching off for playback is not recorded into the take.
    m_recording = 0;
    EffectsOff();
    if (m_pMain->GetSize() < 3) {
        m_playingBack = 0;
        SetPadPlaybackSource(false);
        return;
    }
    SetPadPlaybackSource(true);
    m_readIndex = 0;
    m_playingBack = 1;
    if (from == 0) {
        ReadNextTriple();
        m_startTime = Now();
        return;
    }
    // Rebuild the state at `from` at once, then play the rest in time.
    m_startTime = Now() - from;
    FxTriple triple;
    while (ReadTriple(triple)) {
        // The first triple not before the start is kept as pending, because ReadTriple has already
        // moved past it. With times 1000, 4000 and 6000 and a start of 5000, the first two are
        // applied at once and 6000 waits.
        if (triple.time >= from) {
            m_currentTriple = triple;
            return;
        }
        ApplyTriple(triple.position, triple.flags);
    }
    m_currentTriple.time = kNothingMorePlays;
}

// An export replays the moves by its own clock (PlayXY), not the wall's.
void CRealTimeDSPPresets::PlaybackTick() {
    if (g_pSynth && g_pSynth->IsExporting()) return;
    PlayXY(Now() - m_startTime);
}

void CRealTimeDSPPresets::PlayXY(DWORD elapsed) {
    if (m_pMain->GetSize() < 3) return;
    // A loop, so a late call catches up on all the triples that have come due, in order.
    while (m_currentTriple.time <= elapsed && m_currentTriple.time != kNothingMorePlays) {
        ApplyTriple(m_currentTriple.position, m_currentTriple.flags);
        ReadNextTriple();
    }
}

void CRealTimeDSPPresets::ApplyTriple(DWORD position, DWORD flags) {
    if (position == kFxStateTriple) {
        // The preset is switched before the triple is passed on, so its flags reach the preset
        // they were recorded for. An unchanged index skips SelectPreset, which would push the
        // whole preset again.
        const int index = static_cast<int>((flags & kFxStatePresetMask) >> 16);
        if (index != m_currentIndex) {
            SelectPreset(index);
            if (g_pSongUI) g_pSongUI->SelectFxPreset(static_cast<short>(index));
        }
    }
    if (m_pCurrent) m_pCurrent->OnControllerXY(static_cast<int>(position), static_cast<int>(flags));
}

void CRealTimeDSPPresets::CopyRecording(DWORD first, DWORD last, CLockedDWordArray* dest) {
    if (!dest) return;
    FxTriplesTo(FxCopyRange(FxTriplesFrom(*m_pMain), first, last), *dest);
}

void CRealTimeDSPPresets::CutRecording(DWORD first, DWORD last, CLockedDWordArray* dest) {
    FxTripleList main = FxTriplesFrom(*m_pMain);
    const FxTripleList clip = FxCutRange(main, first, last);
    FxTriplesTo(main, *m_pMain);
    // Without a destination the range is still cut and the clip is dropped.
    if (dest) FxTriplesTo(clip, *dest);
}

void CRealTimeDSPPresets::DeleteRecording(DWORD first, DWORD last, CLockedDWordArray* dest) {
    FxTripleList main = FxTriplesFrom(*m_pMain);
    FxTripleList clip;
    FxDeleteRange(main, first, last, &clip);
    FxTriplesTo(main, *m_pMain);
    if (dest) FxTriplesTo(clip, *dest);
}

void CRealTimeDSPPresets::ReplaceRecording(DWORD first, DWORD last, CLockedDWordArray* src) {
    if (!src) return;
    FxTripleList main = FxTriplesFrom(*m_pMain);
    // The source is copied into a list of its own before the main recording is rewritten, so the
    // two may be the same array.
    FxReplaceRange(main, first, last, FxTriplesFrom(*src));
    FxTriplesTo(main, *m_pMain);
}

// The take itself is left unchanged.
void CRealTimeDSPPresets::MergeTake(DWORD first, DWORD last) { ReplaceRecording(first, last, m_pTake); }

void CRealTimeDSPPresets::InsertRecording(DWORD first, DWORD last, CLockedDWordArray* src) {
    if (!src) return;
    FxTripleList main = FxTriplesFrom(*m_pMain);
    FxInsertClip(main, first, last, FxTriplesFrom(*src));
    FxTriplesTo(main, *m_pMain);
}
