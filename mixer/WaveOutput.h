#pragma once
// The waveOut output's state, shared by its source and its tests; the
// device callback reads it while the output is open.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>

#include "mixer/MixerTypes.h"

struct WaveOutput {
    LONG device = -1;            // WAVE_MAPPER
    LONG bufferBlocks = 8;
    LONG refillBlocks = 0;
    LONG spare = 0;
    HWAVEOUT handle = nullptr;
    LONG bufferBytes = 0;
    WAVEHDR headers[2] = {};
    BYTE* data[2] = {nullptr, nullptr};
    BYTE* staging = nullptr;
    LONG fillPos = 0;              // bytes of the staging buffer rendered
    std::atomic<bool> isOpen{false};  // this output owns the shared open flag
};


extern WaveOutput g_wave;
