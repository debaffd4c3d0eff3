// The synthesizer's key map, notes and channel controls.
#include "mfc/Arrays.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/Synth.h"
#include "model/Sample.h"
#include "model/SampleTables.h"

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

// The samples are about to be freed: the voices that read them end (those
// it recorded, and every voice of a deck that had one of them mapped, for
// the notes beyond its slots) and the synthesis pass that may still be
// reading them is waited out.
void CSynth::ForgetSamples(const CObArray& samples)
{
    bool ended = false;
    for (int i = 0; i < samples.GetSize(); ++i) {
        CSample* sample = static_cast<CSample*>(samples.GetAt(i));
        if (!sample)
            continue;
        for (int c = 0; c < kChannels; ++c) {
            bool mapped = false;
            for (CSample*& entry : m_keyMap[c])
                if (entry == sample) {
                    entry = nullptr;
                    mapped = true;
                }
            if (mapped) {
                MixerKillSample(0, c + 1);
                ended = true;
            }
        }
        for (const CSample::VoiceSlot& slot : sample->m_slots)
            if (slot.key != CSample::kFreeSlot && slot.handle != 0) {
                MixerKillSample(slot.handle, 0);
                ended = true;
            }
        sample->ResetVoices();
    }
    if (ended)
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
    if (m_latchedDeck && m_latchedDeck(channel))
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

static BYTE Setting127(double value)
{
    const int v = static_cast<int>(value * 127.0);
    return static_cast<BYTE>(v < 0 ? 0 : (v > 127 ? 127 : v));
}

void CSynth::SetChannelVolume(LONG track, double volume)
{
    MixerUpdateChannelGainExt(0, track, g_LevelTable[Setting127(volume)]);
}

DWORD CSynth::PitchStep(DWORD rate, double cents, DWORD baseRate) const
{
    if (baseRate == 0)
        return 0;
    const WORD g = static_cast<WORD>(static_cast<DWORD>(baseRate / 44100.0 * 65535.0));
    return static_cast<DWORD>(rate * (1.0 + cents * 0.00059463) / baseRate * g);
}

void CSynth::SetChannelTranspose(LONG track, int semitones, DWORD baseRate, double cents)
{
    const int n = semitones < 0 ? -semitones : semitones;
    DWORD rate = baseRate;
    if (semitones != 0 && n < kKeys)
        rate = static_cast<DWORD>(baseRate * static_cast<double>(semitones > 0 ? m_up[n] : m_down[n]));
    MixerUpdateSamplePitch(0, track, PitchStep(rate, cents, baseRate));
}

void CSynth::SetChannelPitchRatio(LONG track, double ratio, DWORD baseRate, double cents)
{
    MixerUpdateSamplePitch(0, track, PitchStep(static_cast<DWORD>(baseRate * ratio), cents, baseRate));
}

BOOL CSynth::DSPEnabled() { return MixerDSPEnabled(); }
void CSynth::DSPEnable() { MixerDSPEnable(); }
void CSynth::DSPDisable() { MixerDSPDisable(); }
