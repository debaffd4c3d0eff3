#pragma once
// What the DirectSound output holds, for its tests.
#include "mixer/MixerTypes.h"

struct DsOutputView {
    LONG bufferBytes;  // B
    LONG writePos;     // W
    bool secondary;
};
DsOutputView DsOutputInspect();
