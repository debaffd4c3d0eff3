#pragma once
// Start-up's check of the audio output: a DirectSound choice is kept only
// when the default device has a real (not emulated) driver; otherwise the
// studio switches to ASIO with the driver of the performance settings.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

// 1 when the default DirectSound device has a driver that is not emulated;
// text (260 characters) receives the string that explains the result.
int ProbeDirectSound(char* text);
// 1 when the output is usable, 0 when start-up must stop.
int OpenAudioOutput();

// The DirectSound creation the probe makes; tests put a stand-in here
// (null restores the system's function).
using DirectSoundCreateFn = HRESULT(WINAPI*)(LPCGUID device, LPDIRECTSOUND* object, LPUNKNOWN outer);
void SetDirectSoundCreate(DirectSoundCreateFn create);
