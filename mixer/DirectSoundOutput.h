#pragma once
// What the DirectSound output holds, for its tests.
#include "mixer/MixerTypes.h"

struct DsOutputView {
    LONG bufferBytes;  // B
    LONG writePos;     // W
    LONG lastPlay;     // the play cursor the last fill read
    bool secondary;
};
DsOutputView DsOutputInspect();
