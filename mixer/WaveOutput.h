#pragma once
// The waveOut output's settings, for its tests.
#include "mixer/MixerTypes.h"

struct WaveOutputView {
    LONG device;
    LONG bufferBlocks;
    LONG refillBlocks;
    LONG bufferBytes;
};
WaveOutputView WaveOutputInspect();
