#pragma once
// What the ASIO output's three parts share: the driver information, the
// due half, the staging block and the ring position. The driver thread
// writes only the time information, the half index and the other-half flag;
// everything else belongs to the fill that holds the busy flag (or to the
// open and close on the user-interface thread).
#include <atomic>

#include "mixer/AsioOutput.h"
#include "mixer/MixerTypes.h"

struct AsioOutput {
    LONG driverIndex = 0;
    LONG blocks = 0;
    LONG refillBlocks = 0;
    LONG circular = 0;
    AsioDriverInformation info;
    ASIOCallbacks callbacks{};
    LONG halfFrames = 0;
    LONG bytesPerSample = 0;
    ASIOSampleType sampleType = ASIOSTInt16LSB;
    std::atomic<SHORT> halfIndex{-1};
    std::atomic<LONG> otherHalf{0};
    std::atomic<bool> isOpen{false};
    bool loaded = false;  // loaded and started
    ASIOTime time{};      // last time information (driver thread only)
    double samplePosition = 0, systemTime = 0;
    std::atomic<DWORD> lastSwitchTime{0};
    // Rendered frames not yet written: a half need not be whole blocks.
    SHORT staging[MIXER_BLOCK_SAMPLES] = {};
    LONG pendingOffset = 0;  // frames
    LONG pendingFrames = 0;
    // Ring mode.
    bool ringStarted = false;
    LONG ringHalf = 0;
    LONG ringFrame = 0;
};


extern AsioOutput g_asio;

// The output buffer of output channel `channel` (0 left, 1 right) in `half`.
inline void* AsioOutputBuffer(LONG channel, LONG half)
{
    return g_asio.info.buffers[g_asio.info.inputBuffers + channel].buffers[half];
}
