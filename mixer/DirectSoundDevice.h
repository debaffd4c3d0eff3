#pragma once
// DirectSound set-up shared by the DirectSound output and its probe: the
// device object with a primary buffer in the mixer's wave format, opened with
// the write-primary cooperative level.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "mixer/OutputWaveFormat.h"

struct DsDevice {
    IDirectSound* ds = nullptr;
    IDirectSoundBuffer* primary = nullptr;
};

enum DsSetupResult {
    DS_SETUP_OK,
    DS_SETUP_NO_DEVICE,  // DirectSound could not be created
    DS_SETUP_EMULATED,   // the driver is emulated and those were refused
    DS_SETUP_NO_BUFFER,  // cooperative level, primary buffer or its format failed
};

// Creates the device on the default driver and its primary buffer
// (DSBCAPS_PRIMARYBUFFER | DSBCAPS_GETCURRENTPOSITION2) with the given
// cooperative level and the mixer's format. On failure everything created
// is released again.
DsSetupResult DsOpenPrimary(HWND window, DWORD cooperativeLevel, bool refuseEmulated, DsDevice* device);

// Releases what the device holds (primary buffer, then the device).
void DsRelease(DsDevice* device);

// How the device object is made: DirectSoundCreate, or a stand-in that a
// test installs (null restores DirectSoundCreate). Returns the previous one.
typedef HRESULT(WINAPI* DsCreateFunction)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);
DsCreateFunction DsUseCreateFunction(DsCreateFunction create);
