// Recording takes, punch-in, rendering a performance to MIDI, and the one
// road every deck's MIDI messages take to the synthesizer.
#include <algorithm>

#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/KorvelEvent.h"
#include "model/MemMidiFile.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "model/Trk.h"

namespace {
constexpr DWORD kWholeRange = 0x7FFFFFFF;
// A performance ends at most this many ticks after its last event (an
// end marker is 10 ticks after it); a list without one still ends.
constexpr DWORD kRenderTail = 480 * 4;
}

void CSong::PrepareTake()
{
    m_punchAutomation = m_punchScratch = m_punchCrossfader = 1;
    for (int& deck : m_punchDecks)
        deck = 1;
    m_sessions[1]->Clear();
    m_sessions[1]->CopyFrom(*m_sessions[0]);
    m_sessions[0]->Clear();
    m_previousState.Reset();
    m_recorder.RecordChanges(0, *this, m_previousState, *m_sessions[0]);
    m_previousState.CopyFrom(m_recorder);
    g_ScratchController.BeginEventRecording(m_sessions[0], 0);
    m_modeBits &= ~kModePlayBack;
    m_recordedTake = 0;
    m_modified = 1;
}

void CSong::PreparePunchTake()
{
    CSessionList& list = *m_sessions[0];
    m_recordedTake = list.HasContent();
    m_sessions[1]->Clear();
    m_sessions[1]->CopyFrom(list);
    m_sessions[2]->Clear();
    for (int d = 0; d < kDecks; ++d)
        if (m_punchDecks[d])
            list.CutRange(d, m_sessions[3], m_punchIn, m_punchOut);
    if (m_punchScratch)
        list.DeleteScratchRange(m_punchIn, m_punchOut);
    g_ScratchController.BeginEventRecording(m_sessions[2], m_punchIn);
    if (m_punchAutomation) {
        m_modeBits |= kModeEffectAutomation;
        if (g_pDSPPresets)
            g_pDSPPresets->CutRecording(static_cast<DWORD>(list.TickToMilliseconds(m_punchIn)),
                                        static_cast<DWORD>(list.TickToMilliseconds(m_punchOut)), nullptr);
        list.DeleteReservedRange(m_punchIn, m_punchOut);
    }
    if (m_punchCrossfader)
        list.DeleteCrossfaderRange(m_punchIn, m_punchOut);
    m_sessionEndTick = list.GetEndTick();
    if (m_sessionEndTick < m_punchOut) {
        // Only the end marker goes: the last events of the performance,
        // 10 ticks before it, stay.
        list.RemoveEndMarkers();
        list.ClearStopAtEnd();
    }
    m_previousState.Reset();
    list.SeekTick(m_startTick);
    m_modified = 1;
}

// The end of a take: one that never started is dropped; a punch take is
// merged; a normal take hands its effect automation over.
void CSong::FinishTake()
{
    if (!m_recordedTake) {
        m_sessions[0]->Clear();
        if (g_pDSPPresets)
            g_pDSPPresets->ClearRecording();
    }
    if (m_punchArmed)
        PunchIn();
    else if (g_pDSPPresets)
        g_pDSPPresets->MergeTake(0, kWholeRange);
}

void CSong::PunchIn()
{
    m_punchStopTick = m_currentTick;
    CSessionList* take = new CSessionList;
    CSessionList& list = *m_sessions[0];
    DeckFlags mask;
    for (int d = 0; d < kDecks; ++d)
        mask[d] = static_cast<SHORT>(m_punchDecks[d] ? 1 : 0);
    const DWORD end = m_sessionEndTick < m_punchOut ? m_punchStopTick : m_punchOut;
    m_sessions[2]->CutRangeForDecks(mask, take, m_punchIn, end);
    if (m_punchAutomation) {
        if (g_pDSPPresets)
            g_pDSPPresets->MergeTake(static_cast<DWORD>(list.TickToMilliseconds(m_punchIn)),
                                     static_cast<DWORD>(list.TickToMilliseconds(m_punchOut)));
        list.PasteReservedEvents(take, m_punchIn);
    }
    // Each deck takes only its own events from the take.
    for (int d = 0; d < kDecks; ++d) {
        if (!mask[d])
            continue;
        CSessionList own;
        own.CopyDeckEventsFrom(take, d);
        list.ReplaceRange(d, &own, m_punchIn, end);
        own.Clear();
    }
    if (m_punchStopTick > m_sessionEndTick)
        for (int d = 0; d < kDecks; ++d)
            list.AddTail(new CKorvelEvent(m_punchStopTick, SessionEventType::DeckState, static_cast<WORD>(d),
                                          static_cast<WORD>(DeckLoaded)));
    if (m_punchScratch)
        list.PasteScratchEvents(take, m_punchIn);
    if (m_punchCrossfader)
        list.PasteCrossfaderEvents(take, m_punchIn);
    list.PasteMasterGainEvents(take, m_punchIn);
    list.CleanUpStateEvents(CSessionList::kAllDecks);
    list.RemoveEndMarkers();
    list.AppendEndMarker();
    m_sessions[2]->Clear();
    take->Clear();
    delete take;
}

// The last tick a render runs to: a performance with an end marker stops by
// itself (at the marker, after the end tail or at the next bar), this bound
// only keeps a damaged one from running on; a list without an end marker
// (or an empty one) ends a little after its last event.
DWORD CSong::RenderLimit() const
{
    const CSessionList& list = *m_sessions[0];
    const DWORD last = list.GetEndTick();
    const bool ends = !list.IsEmpty() && list.EventAt(list.GetTailPosition())->IsEndMarker() && list.GetStopAtEnd();
    if (!ends)
        return last + kRenderTail;
    const DWORD tail = static_cast<DWORD>(std::max(0, m_prefs.m_endDelayTicks));
    const DWORD bar = static_cast<DWORD>(m_beatsPerBar) * static_cast<DWORD>(std::max(m_ticksPerBeat, 0));
    return last + tail + bar + kRenderTail;
}

int CSong::RenderPerformanceToMidi(CMemMidiFile* stream)
{
    if (!stream)
        return -1;
    m_renderStream = stream;
    stream->Reset(0, 1, TICKS_PER_BEAT);
    m_midiOutputMode = 3;
    StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0);
    if (m_playing) {
        m_modeBits = kModePlayBack;
        m_currentTick = 0;
        const BYTE centre[6] = {0xE0, 0x00, 0x40, 0xB0, 0x0A, 0x40};
        PlayMidiBytes(centre, 6, 0, nullptr);
        const DWORD limit = RenderLimit();
        while (m_playing && m_currentTick <= limit) {
            ProcessTick(m_currentTick);
            ++m_currentTick;
        }
        // Stopped as a live stop does, also where the bound ended it.
        if (m_playing)
            StopAndWait();
    }
    m_midiOutputMode = 0;
    stream->FinishTrack();
    m_renderStream = nullptr;
    return 0;
}

void CSong::WriteRenderMessage(BYTE status, BYTE data1, BYTE data2, DWORD tick)
{
    if (!m_renderStream)
        return;
    const BYTE message[3] = {status, data1, data2};
    m_midiEvent.SetTime(tick);
    m_midiEvent.SetData(3, message);
    m_renderStream->WriteMidiEvent(m_midiEvent);
}

void CSong::PlayNoteOff(const BYTE* message, int channel, int deck, DWORD tick)
{
    const BYTE key = message[1] & 0x7F;
    m_noteState[channel][key] = 0x80;
    if (m_midiOutputMode == 3)
        WriteRenderMessage(0x80, key, message[2] == 0x80 ? 0x7F : message[2], tick);
    else if (m_synth)
        m_synth->NoteOff(deck, key, message[2]);
}

void CSong::PlayNoteOn(const BYTE* message, int, int deck, DWORD tick, CTrk* track)
{
    const BYTE key = message[1] & 0x7F;
    m_noteState[deck][key] = 0x90;
    double velocity = message[2];
    int detune = 0;
    if (track) {
        velocity = static_cast<int>(velocity * track->GetVelocityFactor());
        CTrk* deckTrack = m_decks[deck];
        detune = deckTrack->IsTransposed() ? deckTrack->GetTranspose() : 0;
        if (!track->IsAudible() || (track->IsSoloMode() && !track->IsSolo()))
            return;
        if (!(m_modeBits & kModePlayBack)) {
            track->StepAutoPan();
            track->PickRandomPitch();
        }
    }
    if (m_midiOutputMode == 3) {
        WriteRenderMessage(0x90, key, message[2], tick);
        return;
    }
    if (!m_synth)
        return;
    const double volume = track ? track->GetVolume() / 100.0 : 1.0;
    m_synth->NoteOn(deck, key, velocity / 127.0, volume, detune, tick);
    if (track && track->IsMadeFromWave() && m_tempo != m_baseTempo && g_bTempoChangesWavePitch && m_baseTempo > 0)
        m_synth->SetChannelPitchRatio(deck + 1, m_tempo / m_baseTempo, track->GetSampleRate(), 0);
}

void CSong::PlayMidiBytes(const BYTE* bytes, int count, DWORD tick, CTrk* track)
{
    for (int i = 0; i < count;) {
        const BYTE status = bytes[i];
        const int kind = status & 0xF0;
        const int length = (kind == 0xC0 || kind == 0xD0) ? 2 : (kind >= 0x80 && kind <= 0xE0) ? 3 : 1;
        if (i + length > count)
            break;
        const int channel = status & 0x0F;
        const int deck = track ? track->GetDeck() & 0x0F : channel;
        if (kind == 0x80)
            PlayNoteOff(bytes + i, channel, deck, tick);
        else if (kind == 0x90)
            PlayNoteOn(bytes + i, channel, deck, tick, track);
        else if ((kind == 0xB0 || kind == 0xE0) && m_midiOutputMode == 3)
            WriteRenderMessage(static_cast<BYTE>(kind), bytes[i + 1], bytes[i + 2], tick);
        i += length;
        if (length > 1 && m_synth && m_midiOutputMode != 3)
            songoutput::Pump(m_synth);
    }
}
