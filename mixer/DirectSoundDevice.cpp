// DirectSound set-up shared by the output and the probe.
#include "mixer/DirectSoundDevice.h"

#include "mixer/MixerState.h"

namespace {
// Creates a DirectSound device and its primary buffer through a replaceable create function, and
// releases both again when a later step fails.
DsCreateFunction g_Create = &DirectSoundCreate;
}  // namespace

DsCreateFunction DsUseCreateFunction(DsCreateFunction create) {
    const DsCreateFunction previous = g_Create;
    g_Create = create ? create : &DirectSoundCreate;
    return previous;
}

// Clearing both pointers makes a second call harmless, and the null tests let it clean up a
// half-finished set-up.
void DsRelease(DsDevice* device) {
    if (device->primary) device->primary->Release();
    if (device->ds) device->ds->Release();
    device->primary = nullptr;
    device->ds = nullptr;
}

DsSetupResult DsOpenPrimary(HWND window, DWORD cooperativeLevel, bool refuseEmulated, DsDevice* device) {
    *device = DsDevice{};
    if (FAILED(g_Create(nullptr, &device->ds, nullptr)) || !device->ds) {
        device->ds = nullptr;
        return DS_SETUP_NO_DEVICE;
    }
    if (refuseEmulated) {
        DSCAPS caps{};
        caps.dwSize = sizeof caps;
        // Only a successful query that reports emulation refuses the device; if GetCaps fails, the
        // set-up goes on.
        if (SUCCEEDED(device->ds->GetCaps(&caps)) && (caps.dwFlags & DSCAPS_EMULDRIVER)) {
            DsRelease(device);
            return DS_SETUP_EMULATED;
        }
    }
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_GETCURRENTPOSITION2;
    WAVEFORMATEX format = OutputWaveFormat(g_MixerState.sampleRate);
    // The order matters: the cooperative level must be set before the buffer is created, and the
    // format needs that buffer.
    if (FAILED(device->ds->SetCooperativeLevel(window, cooperativeLevel)) ||
        FAILED(device->ds->CreateSoundBuffer(&desc, &device->primary, nullptr)) || !device->primary ||
        FAILED(device->primary->SetFormat(&format))) {
        DsRelease(device);
        return DS_SETUP_NO_BUFFER;
    }
    return DS_SETUP_OK;
}
