// The synthesizer's key map, notes and channel controls.
#include "mfc/Arrays.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/Synth.h"
#include "common/Saturate.h"
#include "model/Sample.h"
#include "model/SampleSteps.h"
#include "model/SampleTables.h"
#include "model/Song.h"
#include "model/Trk.h"

namespace {

// While a mix is loaded, a note on a deck whose track is latched starts at
// the sample's beginning rather than at the beat.
bool IsDeckLatchedInMix(int channel)
{
    if (!g_pSong || channel < 0 || channel >= CSong::kDecks)
        return false;
    const CTrk* track = g_pSong->GetDeckTrack(channel);
    return track && track->IsLatched();
}

}  // namespace

void CSynth::MapSamples(const CObArray& samples)
{
    for (auto& channel : m_keyMap)
        for (CSample*& entry : channel)
            entry = nullptr;
    AddSamples(samples);
}

void CSynth::AddSamples(const CObArray& samples)
{
    for (int i = 0; i < samples.GetSize(); ++i) {
        CSample* sample = static_cast<CSample*>(samples.GetAt(i));
        if (!sample || !sample->HasData())
            continue;
        sample->ResetVoices();
        const int channel = sample->GetSynthChannel() & 15;
        for (int key = sample->GetKeyLow(); key <= sample->GetKeyHigh() && key < kKeys; ++key)
            if (!m_keyMap[channel][key])
                m_keyMap[channel][key] = sample;
    }
}

void CSynth::ResetSampleVoices(const CObArray& samples)
{
    for (int i = 0; i < samples.GetSize(); ++i) {
        CSample* sample = static_cast<CSample*>(samples.GetAt(i));
        if (sample && sample->HasData())
            sample->ResetVoices();
    }
}

// The samples are about to be freed: they leave the key map, every voice
// that reads their data ends (also those past a sample's voice slots), and
// the synthesis pass that may still be reading them is waited out.
void CSynth::ForgetSamples(const CObArray& samples)
{
    if (samples.GetSize() == 0)
        return;
    for (int i = 0; i < samples.GetSize(); ++i) {
        CSample* sample = static_cast<CSample*>(samples.GetAt(i));
        for (auto& channel : m_keyMap)
            for (CSample*& entry : channel)
                if (entry == sample)
                    entry = nullptr;
    }
    EndVoicesReading(samples);
}

void CSynth::EndVoicesReading(const CObArray& samples)
{
    if (samples.GetSize() == 0)
        return;
    for (int i = 0; i < samples.GetSize(); ++i) {
        CSample* sample = static_cast<CSample*>(samples.GetAt(i));
        if (!sample)
            continue;
        // Every voice that reads its data, which goes next: also those past
        // the sample's voice slots, which it holds no handle for.
        const BYTE* data = sample->GetData();
        if (data)
            MixerKillVoicesReading(data, data + sample->GetDataSize());
        sample->ResetVoices();
    }
    MixerWaitForPassEnd();
}

CSample* CSynth::GetSample(int channel, int key) const
{
    if (channel < 0 || channel >= kChannels || key < 0 || key >= kKeys)
        return nullptr;
    return m_keyMap[channel][key];
}

void CSynth::NoteOn(int channel, BYTE key, double velocity, double channelVolume, int semitoneOffset, DWORD tick)
{
    CSample* sample = GetSample(channel, key);
    if (!sample)
        return;
    sample->SetPitch(key, semitoneOffset, m_up, m_down);
    const BOOL beatSync = sample->m_beatSync;
    if (IsDeckLatchedInMix(channel))
        sample->m_beatSync = 0;
    sample->Play(key, tick, channel + 1, velocity, channelVolume);
    sample->m_beatSync = beatSync;
}

void CSynth::NoteOff(int channel, BYTE key, BYTE flag)
{
    if (CSample* sample = GetSample(channel, key))
        sample->Stop(key, flag, static_cast<BYTE>(channel));
}

void CSynth::StopAll() { MixerStopSample(0, 0); }

LONG CSynth::ActiveVoices() { return MixerActiveVoices(); }

void CSynth::SetChannelVolume(LONG track, double volume)
{
    MixerUpdateChannelGainExt(0, track, g_LevelTable[Setting127(volume)]);
}

DWORD CSynth::PitchStep(DWORD rate, double cents, DWORD baseRate) const
{
    return SamplePitchStep(rate * (1.0 + cents * 0.00059463), baseRate);
}

void CSynth::SetChannelTranspose(LONG track, int semitones, DWORD baseRate, double cents)
{
    const int n = semitones < 0 ? -semitones : semitones;
    DWORD rate = baseRate;
    if (semitones != 0 && n < kKeys)
        rate = TruncToUInt32(baseRate * static_cast<double>(semitones > 0 ? m_up[n] : m_down[n]));
    MixerUpdateSamplePitch(0, track, PitchStep(rate, cents, baseRate));
}

void CSynth::SetChannelPitchRatio(LONG track, double ratio, DWORD baseRate, double cents)
{
    MixerUpdateSamplePitch(0, track, PitchStep(TruncToUInt32(baseRate * ratio), cents, baseRate));
}

BOOL CSynth::DSPEnabled() { return MixerDSPEnabled(); }
void CSynth::DSPEnable() { MixerDSPEnable(); }
void CSynth::DSPDisable() { MixerDSPDisable(); }
