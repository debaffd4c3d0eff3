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
    VoiceSlot* left = TakeSlot(key, handle, kNoPartner);
    if (left && pair)
        if (VoiceSlot* right = TakeSlot(key, partnerHandle, kRightVoice))
            left->partner = static_cast<signed char>(right - m_slots);
}

CSample::VoiceSlot* CSample::TakeSlot(BYTE key, MixerVoiceHandle handle, signed char partner)
{
    for (VoiceSlot& slot : m_slots)
        if (slot.key == kFreeSlot) {
            slot = VoiceSlot{key, handle, partner};
            ++m_activeVoices;
            return &slot;
        }
    return nullptr;
}

// Ends the first recorded note of the key: its left voice and, when it has
// one, its right voice.
void CSample::Stop(BYTE key, BYTE flag, BYTE channel)
{
    if (m_activeVoices == 0)
        return;
    for (VoiceSlot& slot : m_slots) {
        if (slot.key != key || slot.partner == kRightVoice)
            continue;
        const signed char partner = slot.partner;
        FreeSlot(slot, flag, channel);
        if (partner >= 0)
            FreeSlot(m_slots[partner], flag, channel);
        return;
    }
}

void CSample::FreeSlot(VoiceSlot& slot, BYTE flag, BYTE channel)
{
    if (flag != 0x80)
        MixerStopSample(slot.handle, channel + 1);
    slot = VoiceSlot{kFreeSlot, 0};
    if (m_activeVoices)
        --m_activeVoices;
}
