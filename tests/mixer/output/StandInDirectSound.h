#pragma once
// A stand-in DirectSound device whose answers a test sets: whether creation,
// the cooperative level, the primary buffer and its format succeed, and the
// flags the primary buffer reports. It counts the objects alive, so a test
// sees that everything made is released.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

namespace outtest {

struct StandInAnswers {
    bool create = true;
    bool cooperativeLevel = true;
    bool primaryBuffer = true;
    bool format = true;
    DWORD bufferFlags = DSBCAPS_PRIMARYBUFFER;
    int alive = 0;  // objects made and not yet released
};

// The answers the stand-in gives; reset them before each case.
StandInAnswers& StandIn();
// The creation function to hand to DsUseCreateFunction.
HRESULT WINAPI StandInDirectSoundCreate(LPCGUID, LPDIRECTSOUND* ds, LPUNKNOWN);

}  // namespace outtest
