#pragma once
// ASIO output internals shared with its tests: the driver information the
// open collects and the callbacks handed to the driver.
#include "mixer/MixerTypes.h"
#include "sdk/asio/AsioTypes.h"

constexpr LONG kAsioMaxChannels = 32;  // inputs and outputs each

struct AsioDriverInformation {
    LONG inputChannels = 0;
    LONG outputChannels = 0;
    LONG minSize = 0, maxSize = 0, preferredSize = 0, granularity = 0;  // frames
    ASIOSampleRate sampleRate = 0;
    bool postOutput = false;  // the driver supports ASIOOutputReady
    LONG inputLatency = 0, outputLatency = 0;
    LONG inputBuffers = 0;    // records used: inputs first, then outputs
    LONG outputBuffers = 0;
    ASIOBufferInfo buffers[2 * kAsioMaxChannels] = {};
    ASIOChannelInfo channels[2 * kAsioMaxChannels] = {};
};

// 0, or the negative number of the step that failed (channels, buffer size,
// sample rate).
LONG AsioQueryDriver(AsioDriverInformation* info);
// 0 or the driver's error.
ASIOError AsioCreateBuffers(AsioDriverInformation* info);

// Driver callbacks (driver thread).
void AsioBufferSwitch(LONG half, ASIOBool direct);
ASIOTime* AsioBufferSwitchTimeInfo(ASIOTime* time, LONG half, ASIOBool direct);
void AsioSampleRateChanged(ASIOSampleRate rate);
LONG AsioMessage(LONG selector, LONG value, void* message, double* opt);

// The circular flag of ASIO_SetMixerParams (selects the ring fill).
LONG AsioCircularMode();
