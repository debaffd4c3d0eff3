// Starting and stopping a sample's voices.
#include "model/Sample.h"
#include "model/SampleSteps.h"
#include "model/SampleTables.h"
#include "mixer/MixerApi.h"

void CSample::Play(BYTE key, DWORD tick, LONG track, double velocity, double channelVolume)
{
    if (!m_hasData || !m_pPcm)
        return;
    const DWORD pcmBytes = GetDataSize();
    const DWORD rate = GetRate();

    // A beat-synced loop starts where the beat is inside the sample, and
    // fades in so the cut is not heard.
    DWORD offset = 0;
    bool fadeIn = false;
    if (m_beatSync && m_loopTicks != 0 && m_tempo > 0.0f) {
        const double seconds = (tick % m_loopTicks) / (m_tempo * 8.0);
        // Checked before it becomes a DWORD: a beat past the data (a slow
        // tempo, a long loop) is far beyond any 32-bit offset.
        const double bytes = rate * seconds * 2.0;
        if (!(bytes < pcmBytes))
            return;
        offset = static_cast<DWORD>(bytes);
        if (offset & 1)
            ++offset;
        if (offset >= pcmBytes)
            return;
        fadeIn = true;
    }

    MixerPlayDescriptor voice = {};
    voice.data = m_pPcm + offset;
    voice.kind = MIXER_SAMPLE_PCM16;
    voice.loopMode = MIXER_LOOP_NONE;
    // The voice ends with the data: the block's room is never played.
    voice.end = voice.loopEnd = static_cast<LONG>(pcmBytes / 2 - offset / 2);
    m_velocityGain = g_LevelTable[Setting127(velocity)];
    m_channelGain = g_LevelTable[Setting127(channelVolume)];
    voice.sampleGain = m_velocityGain;
    voice.channelGain = m_channelGain;
    voice.pan = m_panLevel;
    if (fadeIn) {
        voice.startLevel = -16384;
        voice.attackRate = 16384;
        voice.attackLevel = 0;
    }
    voice.releaseRate = 4096;
    voice.releaseLevel = -16384;

    voice.pitchStep = SamplePitchStep(rate * m_pitchFactor, m_baseRate);

    const MixerVoiceHandle handle = MixerPlaySample(&voice, track);
    MixerVoiceHandle partnerHandle = 0;
    // A beat past a shorter partner's data starts the left voice alone: a
    // right voice there would read past the partner's block.
    const bool pair = m_stereo && m_pPartner && m_pPartner->m_pPcm && offset < m_pPartner->GetDataSize();
    if (pair) {
        MixerPlayDescriptor right = voice;
        right.data = m_pPartner->m_pPcm + offset;
        // Never past the partner's own data.
        const LONG partnerEnd = static_cast<LONG>(m_pPartner->GetDataSize() / 2) - static_cast<LONG>(offset / 2);
        if (partnerEnd < right.end)
            right.end = right.loopEnd = partnerEnd;
        right.pan = m_pPartner->m_panLevel;
        partnerHandle = MixerPlaySample(&right, track);
    }

    // Remember the voices; a voice beyond the free slots plays on unrecorded.
    int taken = 0;
    for (VoiceSlot& slot : m_slots) {
        if (slot.key != kFreeSlot)
            continue;
        slot.key = key;
        slot.handle = taken == 0 ? handle : partnerHandle;
        ++m_activeVoices;
        if (++taken == (pair ? 2 : 1))
            break;
    }
}

void CSample::Stop(BYTE key, BYTE flag, BYTE channel)
{
    if (m_activeVoices == 0)
        return;
    const int wanted = (m_stereo && m_pPartner) ? 2 : 1;
    int stopped = 0;
    for (VoiceSlot& slot : m_slots) {
        if (slot.key != key)
            continue;
        if (flag != 0x80)
            MixerStopSample(slot.handle, channel + 1);
        slot = VoiceSlot{kFreeSlot, 0};
        if (m_activeVoices)
            --m_activeVoices;
        if (++stopped == wanted)
            break;
    }
}
