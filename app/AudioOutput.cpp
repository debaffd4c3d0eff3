/*
 * Settles the sound output at start-up and, where DirectSound is not kept, opens the mixer.
 * OpenAudioOutput sets the fill block counts when the primary device is mixed in software, then
 * probes DirectSound if that is the chosen type. A real driver ends the work before this code
 * opens the mixer; otherwise the type becomes ASIO and the mixer is opened, tested, closed and
 * opened again. The functions share g_PerformanceSwitches, which must be filled before the call.
 */
#include "app/AudioOutput.h"

#include <cstdio>

#include "app/StudioGlobals.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

namespace {

// Null means the system's function; Create looks at it on each probe.
DirectSoundCreateFn g_create = nullptr;

constexpr DWORD kEmulatedDriver = DSCAPS_EMULDRIVER;
constexpr WORD kSoftwareMaxBlocks = 36, kSoftwareMinBlocks = 8, kSoftwareNormalBlocks = 12;

DirectSoundCreateFn Create() { return g_create ? g_create : ::DirectSoundCreate; }

// The probe's text for a result code other than DS_OK.
UINT FailureText(HRESULT result)
{
    switch (result) {
    case DSERR_NODRIVER: return 115;
    case DSERR_ALLOCATED: return 112;
    case CLASS_E_NOAGGREGATION: return 114;
    case E_OUTOFMEMORY: return 116;
    case E_INVALIDARG: return 113;
    default: return 117;
    }
}

void ForceSoftwareLatency()
{
    g_PerformanceSwitches.fillMax = kSoftwareMaxBlocks;
    g_PerformanceSwitches.fillMin = kSoftwareMinBlocks;
    g_PerformanceSwitches.fillNormal = kSoftwareNormalBlocks;
}

bool PrimaryMixedInSoftware() { return MixerIsDSSoftwareEmulation(g_hMainWnd) == 1; }

void ChooseMmx()
{
    if (g_PerformanceSwitches.useMmx)
        MixerEnableMMX();
    else
        MixerDisableMMX();
}

void OpenMixer() { MixerOpen(g_PerformanceSwitches.maxVoices, g_PerformanceSwitches.highSampleRate ? 44100 : 22050); }

}  // namespace

void SetDirectSoundCreate(DirectSoundCreateFn create) { g_create = create; }

int ProbeDirectSound(char* text)
{
    LPDIRECTSOUND sound = nullptr;
    const HRESULT result = Create()(nullptr, &sound, nullptr);
    UINT id = 0;
    if (result == DS_OK && sound) {
        sound->SetCooperativeLevel(g_hMainWnd, DSSCL_NORMAL);
        DSCAPS caps{};
        // GetCaps fails unless dwSize is set first.
        caps.dwSize = sizeof caps;
        const HRESULT capsResult = sound->GetCaps(&caps);
        // 119 is the one id that makes the probe return 1; 118 is an emulated driver and 120 a
        // failed query.
        id = FAILED(capsResult) ? 120 : (caps.dwFlags & kEmulatedDriver) ? 118 : 119;
    } else {
        // Also when no object was made, the text says why.
        id = result == DS_OK ? 117 : FailureText(result);
    }
    if (sound) sound->Release();
    if (text) LoadResText(text, id);
    return id == 119;
}

int OpenAudioOutput()
{
    if (g_PerformanceSwitches.fillMax < kSoftwareMaxBlocks && PrimaryMixedInSoftware()) ForceSoftwareLatency();
    if (g_PerformanceSwitches.outputType == MIXER_TYPE_DIRECTSOUND) {
        // Unlike the test above, this one ignores fillMax: a value of 48 comes down to 36.
        if (PrimaryMixedInSoftware()) ForceSoftwareLatency();
        char text[260] = {};
        if (ProbeDirectSound(text)) return 1;
        g_PerformanceSwitches.outputDevice = g_pPerformance ? g_pPerformance->m_outputDevice : 0;
        g_PerformanceSwitches.outputType = MIXER_TYPE_ASIO;
        if (g_pPerformance) g_pPerformance->ReadFromEngine();
    }
    OpenMixer();
    // A mixer that is already open counts as success here, but not after the MixerClose below.
    if (MixerError() > 256 && MixerError() != MIXER_ALREADY_OPEN) MessageBoxById(437);
    ChooseMmx();
    if (g_pSynth && !g_pSynth->TestSoundCard() && MixerError() > 256 && MixerError() != MIXER_ALREADY_OPEN) {
        char text[64];
        std::snprintf(text, sizeof text, "Error opening ASIO driver: %d", (int)MixerError());
        MessageBoxText(text);
        return 0;
    }
    MixerClose();
    OpenMixer();
    if (MixerError() > 256) MessageBoxById(437);
    ChooseMmx();
    return 1;
}
