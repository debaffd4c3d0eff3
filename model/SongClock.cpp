// The song clock and tempo. Tick arithmetic is done in 64 bits so that a
// long session or a large tempo change cannot wrap the clock.
#include <cmath>

#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "model/Trk.h"
#include "render/SongUI.h"

// Derives the song tick from elapsed milliseconds on each read. No counter runs: the result
// follows from m_clockStart and the rate m_ticksPerMsFixed, so a jump or a tempo change shifts
// m_clockStart. m_currentTick is a stored reading, renewed separately. Starting the clock and
// reading it must both use SongNow, or the elapsed time means nothing.
DWORD SongNow()
{
    return g_SongServices.now ? g_SongServices.now() : SynthMilliseconds();
}

DWORD CSong::GetClockTicks() const
{
    const DWORD elapsed = SongNow() - m_clockStart;
    // The rate is ticks per millisecond times 256; the shift takes that factor out, rounding down.
    // At rate 64, 1000 ms give 64000 >> 8 = 250 ticks.
    return static_cast<DWORD>((static_cast<unsigned long long>(elapsed) * m_ticksPerMsFixed) >> 8);
}

DWORD CSong::GetCurrentTick()
{
    if (m_synth)
        songoutput::PumpAsio(m_synth);
    return GetClockTicks();
}

void CSong::SetPosition(DWORD tick)
{
    if (m_ticksPerMsFixed == 0)
        return;
    const long long d = static_cast<long long>(tick) - static_cast<long long>(GetCurrentTick());
    const unsigned long long ms = (static_cast<unsigned long long>(d < 0 ? -d : d) * 256) / m_ticksPerMsFixed;
    // Going back means a later start: at rate 64, 100 ticks back add 100 * 256 / 64 = 400 ms.
    if (d < 0)
        m_clockStart += static_cast<DWORD>(ms);
    else
        m_clockStart -= static_cast<DWORD>(ms);
}

void CSong::SnapPositionToBeat()
{
    m_currentTick = GetCurrentTick();
    const DWORD r = m_currentTick % TICKS_PER_BEAT;
    // An offset of 9 ticks or less on either side of the beat is left alone.
    if (r < TICKS_PER_BEAT / 2) {
        if (r > 9)
            SetPosition(m_currentTick - r);
    } else if (TICKS_PER_BEAT - r > 9) {
        SetPosition(m_currentTick + TICKS_PER_BEAT - r);
    }
}

float CSong::BoundedTempo(float bpm)
{
    if (bpm > 999.0f)
        return 999.0f;
    // Written so that a NaN, which fails both comparisons, becomes 20.
    return bpm >= 20.0f ? bpm : 20.0f;
}

void CSong::SetTempo(float bpm)
{
    bpm = BoundedTempo(bpm);
    m_tempoIsDefault = 0;
    if (m_extraDirection && m_extraDirection->GetPattern() && m_extraDirection->GetPattern()->GetDivision() > 0)
        m_ticksPerBeat = m_extraDirection->GetPattern()->GetDivision();
    // Keep the clock where it is: the ticks before and after the change
    // differ only by the time that passed.
    const DWORD t0 = GetClockTicks();
    m_ticksPerMs = bpm * m_ticksPerBeat / 60000.0f;
    m_ticksPerMsFixed = static_cast<DWORD>(std::lround(m_ticksPerMs * 256.0));
    const DWORD t1 = GetClockTicks();
    const long long difference = static_cast<long long>(t1) - static_cast<long long>(t0);
    // If the rate doubles from 64 to 128 after 1000 ms, the reading goes from 250 to 500; 250
    // ticks at 0.5 per ms move the start 500 ms later, and the clock reads 250 again.
    m_clockStart += static_cast<DWORD>(std::llround(difference / static_cast<double>(m_ticksPerMs)));
    if (m_playing && m_synth)
        songoutput::Pump(m_synth);
    if (m_songUI)
        m_songUI->DrawTempo(bpm);
    m_tempo = bpm;
    // A change during play leaves the base alone, so the pitch ratio below is measured against the
    // last tempo set while stopped.
    if (!m_playing) {
        m_tempoFixed = 1;
        m_baseTempo = m_tempo;
    }
    if (g_bTempoChangesWavePitch && m_synth) {
        for (int d = 0; d < kDecks; ++d) {
            CTrk* track = m_decks[d];
            if (track && track->IsMadeFromWave() && m_baseTempo > 0.0f)
                m_synth->SetChannelPitchRatio(d + 1, bpm / m_baseTempo, m_currentTrack->GetSampleRate(), 0);
        }
    }
    if (g_pDSPPresets)
        g_pDSPPresets->SetTempo(bpm);
}

void CSong::TempoUp(int step)
{
    SetTempo(m_tempo + step);
    m_tempoFixed = 1;
}

void CSong::TempoDown(int step)
{
    SetTempo(m_tempo - step);
    m_tempoFixed = 1;
}

void CSong::StartClock(const SongSnapshot* snapshot)
{
    m_clockStart = SongNow();
    m_currentTick = 0;
    for (int d = 0; d < kDecks; ++d) {
        CTrk* track = m_decks[d];
        // A long wave loop keeps its samples running.
        if (track->IsMadeFromWave() && track->GetLoopBeats() > 16)
            continue;
        if (m_deckDirections[d])
            m_deckDirections[d]->CTrack::Restart();
        if (m_deckPatterns[d])
            m_deckPatterns[d]->Restart();
    }
    if (m_synth)
        m_synth->ResetSampleVoices(m_samples);
    if (snapshot)
        RecallSnapshot(*snapshot, 1, 0, kDecks - 1);
}
