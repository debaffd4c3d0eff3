// The ASIO driver's callbacks (driver thread): a switch notes the due half
// and empties the fill state; the fill itself happens on the next pump.
#include <windows.h>

#include "mixer/AsioOutputState.h"
#include "mixer/AsioSamples.h"
#include "mixer/MixerApi.h"
#include "mixer/OutputState.h"
#include "sdk/asio/AsioHost.h"

void AsioBufferSwitch(LONG half, ASIOBool direct) {
    ASIOTime time{};
    if (ASIOGetSamplePosition(&time.timeInfo.samplePosition, &time.timeInfo.systemTime) == ASE_OK)
        time.timeInfo.flags = kSystemTimeValid | kSamplePositionValid;
    AsioBufferSwitchTimeInfo(&time, half, direct);
}

ASIOTime* AsioBufferSwitchTimeInfo(ASIOTime* time, LONG half, ASIOBool) {
    if (time) {
        g_asio.time = *time;
        g_asio.samplePosition = AsioSamplesToDouble(time->timeInfo.samplePosition);
        g_asio.systemTime = AsioSamplesToDouble(time->timeInfo.systemTime);
    }
    g_asio.lastSwitchTime.store(GetTickCount(), std::memory_order_relaxed);
    g_asio.halfIndex.store(static_cast<SHORT>(half & 1), std::memory_order_relaxed);
    g_asio.otherHalf.store(half == 0 ? 1 : 0, std::memory_order_relaxed);
    // "Empty" publishes the half index with it; a half not marked full in
    // time goes out as it is and counts as late.
    if (g_Output.fillState.exchange(OUTPUT_EMPTY, std::memory_order_acq_rel) != OUTPUT_FULL)
        g_Output.lateBuffers.fetch_add(1, std::memory_order_relaxed);
    if (g_asio.refillBlocks > 0) ASIO_MixerFillDS(g_asio.refillBlocks, 0);
    if (g_asio.info.postOutput) ASIOOutputReady();
    return nullptr;
}

void AsioSampleRateChanged(ASIOSampleRate) {}

LONG AsioMessage(LONG selector, LONG value, void*, double*) {
    switch (selector) {
    case kAsioSelectorSupported:
        return (value == kAsioEngineVersion || value == kAsioResetRequest ||
                (value >= kAsioResyncRequest && value <= kAsioMMCCommand))
                   ? 1
                   : 0;
    case kAsioEngineVersion: return 2;
    case kAsioResetRequest:
    case kAsioResyncRequest:
    case kAsioLatenciesChanged:
    case kAsioSupportsTimeInfo:
    case kAsioSupportsTimeCode: return 1;
    default: return 0;
    }
}
