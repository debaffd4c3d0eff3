// Probe of the DirectSound driver: does it mix the primary buffer in software?
#include "mixer/DirectSoundDevice.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"

LONG MIXERAPI MixerIsDSSoftwareEmulation(MixerWindow window) {
    if (!OutputCanOpen()) return MixerError();
    MixerSetError(MIXER_DS_SETUP_FAILED);
    DsDevice device;
    switch (DsOpenPrimary(window, DSSCL_WRITEPRIMARY, false, &device)) {
    case DS_SETUP_OK: break;
    case DS_SETUP_NO_DEVICE: return MIXER_DS_SETUP_FAILED;
    default: return MIXER_DS_PROBE_FAILED;  // the error stays 265
    }
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    HRESULT hr = device.primary->GetCaps(&caps);
    // The probe never marks the output open, so it releases what it made
    // itself rather than through the output's close.
    DsRelease(&device);
    if (FAILED(hr)) return MIXER_DS_PROBE_FAILED;
    MixerSetError(MIXER_OK);
    return (caps.dwFlags & DSBCAPS_LOCSOFTWARE) ? 1 : 0;
}
