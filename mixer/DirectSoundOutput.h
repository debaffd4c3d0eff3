#pragma once
// The DirectSound output's state, shared by its source and its tests (user-
// interface thread only).
#include "mixer/DirectSoundDevice.h"
#include "mixer/MixerTypes.h"

struct DsOutput {
    DsDevice device;
    IDirectSoundBuffer* buffer = nullptr;  // the buffer written: primary or secondary
    LONG bufferBytes = 0;                  // B
    LONG writePos = 0;                     // W
    LONG lastPlay = 0;                     // play cursor read by the last fill
    bool secondary = false;
    SHORT scratch[MIXER_BLOCK_SAMPLES];    // a block that straddles the wrap
};


extern DsOutput g_ds;
