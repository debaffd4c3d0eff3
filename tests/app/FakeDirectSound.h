#pragma once
// A DirectSound object that answers the probe's two questions (cooperative
// level and capabilities) as a test sets them, and the creation function
// that hands it out with a chosen result code.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

namespace fakeds {

struct Setup {
    HRESULT createResult = DS_OK;
    bool makeObject = true;         // an object is handed out with the result
    HRESULT capsResult = DS_OK;
    DWORD capsFlags = 0;
};
void Use(const Setup& setup);
// HRESULT WINAPI (LPCGUID, LPDIRECTSOUND*, LPUNKNOWN), for SetDirectSoundCreate.
HRESULT WINAPI Create(LPCGUID, LPDIRECTSOUND* object, LPUNKNOWN);
// References the last object still holds (0: released as often as made).
LONG LiveReferences();
int CooperativeLevelCalls();

}  // namespace fakeds
