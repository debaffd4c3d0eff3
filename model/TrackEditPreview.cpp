// Preview playback of one track through the synthesizer: setting up, the
// clock, and the parts' messages turned into notes.
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Trk.h"

// BeginPreview comes first: it primes the trigger part, the accompaniment and the preview phrase,
// and notes the start time GetClockTick counts from. PreviewTick then plays the trigger part and
// the phrase part, in that order, for the same tick. The trigger's GetEvents is handed the other
// two parts, while the phrase is also polled on its own. Both paths end in SendToSynth, which
// drops the messages when neither the track nor the program has a synthesizer.
CSynth* CTrk::Synth() const { return m_pSynth ? m_pSynth : g_pSynth; }

void CTrk::BeginPreview(float tempo)
{
    SetMidiChannel(0);
    SetDeck(0);
    // With a part missing the preview does not start, though channel and deck are already reset.
    if (!m_pTrigger || !m_pAccompaniment)
        return;
    CDirectionTrack& trigger = *m_pTrigger;
    trigger.Restart(0);
    trigger.SetLatchFlag(0);
    trigger.SetWaiting(0);
    trigger.SetRecapture(1);

    m_pAccompaniment->Start(0);
    m_pAccompaniment->SetChannel(trigger.GetChannel());
    m_pAccompaniment->SetReserved(trigger.GetReserved());
    m_pAccompaniment->SetNoteOffsRing(trigger.GetNoteOffsRing());
    m_pAccompaniment->SetStopLetsRing(trigger.GetStopLetsRing());
    m_pAccompaniment->SetPlayState(trigger.GetPartnerMode() != 0 ? TrackRunning : TrackIdle);

    m_previewPhrase.SetPlayState(TrackIdle);
    m_previewPhrase.SetChannelOverride(trigger.GetChannelOverride());
    m_previewPhrase.SetChannel(trigger.GetChannel());
    m_previewPhrase.SetReserved(trigger.GetReserved());
    m_previewPhrase.SetNoteOffsRing(trigger.GetNoteOffsRing());
    m_previewPhrase.SetStopLetsRing(trigger.GetStopLetsRing());
    const WORD mode = trigger.GetDirectionMode();
    m_previewPhrase.SetLoop(mode != 7 && mode != 8);
    m_previewPhrase.ClearEnded();
    if (CMemMidiFile* phrase = m_previewPhrase.GetPattern()) {
        const CMemMidiFile* source = trigger.GetPattern();
        phrase->Reset(source->GetFormat(), source->GetTrackCount(), source->GetDivision());
    }

    if (CSynth* synth = Synth())
        synth->MapSamples(m_samples);
    MixerForceSetFader(1.0, 1.0);
    SetTempo(tempo);
    UpdateSampleLengths();
    // Read after the setup above, so the time spent mapping samples does not count as played
    // ticks.
    m_previewStart = SynthMilliseconds();
    m_previewRunning = 1;
    m_blocksPlayed = 0;
    SetPreviewFill(g_PerformanceSwitches.fillMin, g_PerformanceSwitches.fillMax);
    trigger.SetPlayState(TrackTriggerPending);
}

DWORD CTrk::GetClockTick() const
{
    const unsigned long long elapsed = SynthMilliseconds() - m_previewStart;
    // The rate is ticks per millisecond times 256: at 245, 1000 ms give 245000 / 256 = 957 ticks.
    // The 64-bit product keeps a preview of several hours from wrapping before the division.
    return static_cast<DWORD>(elapsed * static_cast<unsigned long long>(m_ticksPerMs88) / 256);
}

void CTrk::PlayTriggerPart(DWORD tick)
{
    if (!m_pTrigger)
        return;
    BYTE buffer[kMessageBufferBytes];
    short length = 0;
    const short answer = m_pTrigger->GetEvents(tick, buffer, kMessageLimit, length, m_pAccompaniment, &m_previewPhrase);
    if (answer == 1 || answer == 2)
        SendToSynth(buffer, length, tick);
}

void CTrk::PlayPhrasePart(DWORD tick)
{
    // BeginPreview leaves the phrase idle, so this part stays silent until its play state changes.
    if (m_previewPhrase.GetPlayState() == TrackIdle)
        return;
    BYTE buffer[kMessageBufferBytes];
    short length = 0;
    const short answer = m_previewPhrase.GetEvents(tick, buffer, kMessageLimit, length);
    if (answer == 1 || answer == 2)
        SendToSynth(buffer, length, tick);
}

void CTrk::SendToSynth(const BYTE* buffer, short length, DWORD tick)
{
    CSynth* synth = Synth();
    if (!synth)
        return;
    // Messages are three bytes each; an incomplete one at the end is ignored, so a length of 7
    // gives two.
    for (short i = 0; i + 2 < length; i += 3) {
        const BYTE status = buffer[i], key = buffer[i + 1], velocity = buffer[i + 2];
        if ((status & 0xF0) == 0x80) {
            synth->NoteOff(status & 0x0F, key, velocity);
        } else if ((status & 0xF0) == 0x90) {
            StepAutoPan();
            if (m_randomPitchLow == 0 && m_randomPitchHigh == 0)
                m_transpose = 0;
            else
                PickRandomPitch();
            // Cut to a whole number twice: velocity 127 at factor 1 becomes 95.25, then 95, and
            // plays at 95 / 127, about 0.75.
            const int scaled = static_cast<int>(static_cast<int>(velocity * m_velocityFactor) * 0.75);
            synth->NoteOn(status & 0x0F, key, scaled / 127.0, 1.0, m_transpose, tick);
        }
    }
}
