// Opening and closing the ASIO output: loading the driver, asking it for
// its channels, sizes and rate, making the buffers and starting it.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "mixer/AsioOutputState.h"
#include "mixer/AsioSamples.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"
#include "sdk/asio/AsioHost.h"

// The single state of the ASIO output, shared by the open and close calls here and the callbacks
// on the driver's thread.
AsioOutput g_asio;

namespace {

// Steps 4 to 7 of the open, after the driver is initialised.
LONG SetUpBuffers() {
    if (AsioQueryDriver(&g_asio.info) != 0) return MIXER_ASIO_START_FAILED;
    // AsioCreateBuffers hands the address of this table to the driver, so its entries are filled
    // before that call.
    g_asio.callbacks.bufferSwitch = &AsioBufferSwitch;
    g_asio.callbacks.sampleRateDidChange = &AsioSampleRateChanged;
    g_asio.callbacks.asioMessage = &AsioMessage;
    g_asio.callbacks.bufferSwitchTimeInfo = &AsioBufferSwitchTimeInfo;
    if (AsioCreateBuffers(&g_asio.info) != ASE_OK) return MIXER_ASIO_START_FAILED;
    if (g_asio.info.outputBuffers < 2) return MIXER_ASIO_START_FAILED;  // left and right are needed
    g_asio.halfFrames = g_asio.info.preferredSize;
    // With 1024 frames per half and 256 per block this gives 4. It replaces the count stored by
    // ASIO_SetMixerParams.
    g_asio.blocks = g_asio.halfFrames / g_MixerState.framesPerBlock;  // blocks per half
    g_asio.pendingFrames = 0;
    g_asio.pendingOffset = 0;
    std::memset(g_asio.staging, 0, sizeof g_asio.staging);
    // Inputs come first in the channel array, so with 2 inputs this is entry 3, the second output.
    // Its sample type is the one kept for the output, and the check for two outputs above makes
    // sure the entry was filled.
    g_asio.sampleType = g_asio.info.channels[g_asio.info.inputBuffers + 1].type;
    g_asio.bytesPerSample = AsioSampleBytes(g_asio.sampleType);
    // A size of 0 marks a sample type that can't be used, which gets an error code of its own.
    if (g_asio.bytesPerSample == 0) return MIXER_ASIO_SAMPLE_TYPE;
    return MIXER_OK;
}

}  // namespace

// Returns 0, or a different negative number for each driver call that failed. SetUpBuffers only
// tests for non-zero.
LONG AsioQueryDriver(AsioDriverInformation* info) {
    if (ASIOGetChannels(&info->inputChannels, &info->outputChannels) != ASE_OK) return -1;
    if (ASIOGetBufferSize(&info->minSize, &info->maxSize, &info->preferredSize, &info->granularity) != ASE_OK)
        return -2;
    if (ASIOGetSampleRate(&info->sampleRate) != ASE_OK) return -3;
    // A rate of 48000 is kept as it is. One outside the range is replaced by the mixer's rate,
    // then read back so that info holds what the driver reports.
    if (info->sampleRate <= 0.0 || info->sampleRate > 192000.0) {
        // The mixer's own rate (44,100 Hz unless opened at 22,050 Hz).
        if (ASIOSetSampleRate(static_cast<ASIOSampleRate>(g_MixerState.sampleRate)) != ASE_OK) return -5;
        if (ASIOGetSampleRate(&info->sampleRate) != ASE_OK) return -6;
    }
    // This call is a probe: a driver that accepts it here is also told at the end of each buffer
    // switch.
    info->postOutput = ASIOOutputReady() == ASE_OK;
    return 0;
}

// Needs the channel counts and preferred size from AsioQueryDriver. Buffers are made before the
// channel details are read, and both arrays use the same order, inputs then outputs.
ASIOError AsioCreateBuffers(AsioDriverInformation* info) {
    info->inputBuffers = std::clamp<LONG>(info->inputChannels, 0, kAsioMaxChannels);
    info->outputBuffers = std::clamp<LONG>(info->outputChannels, 0, kAsioMaxChannels);
    LONG count = info->inputBuffers + info->outputBuffers;
    for (LONG i = 0; i < count; ++i) {
        bool input = i < info->inputBuffers;
        // Channel numbers start again at 0 for the outputs: with 2 inputs, entry 2 is output
        // channel 0.
        info->buffers[i] = ASIOBufferInfo{input ? ASIOTrue : ASIOFalse, input ? i : i - info->inputBuffers, {}};
    }
    ASIOError result = ASIOCreateBuffers(info->buffers, count, info->preferredSize, &g_asio.callbacks);
    if (result != ASE_OK) return result;
    for (LONG i = 0; i < count; ++i) {
        info->channels[i] = ASIOChannelInfo{};
        info->channels[i].channel = info->buffers[i].channelNum;
        info->channels[i].isInput = info->buffers[i].isInput;
        result = ASIOGetChannelInfo(&info->channels[i]);
        if (result != ASE_OK) return result;
    }
    return ASIOGetLatencies(&info->inputLatency, &info->outputLatency);
}

// Only stores the settings; the driver index is used at the next open. A refillBlocks above 0
// makes each buffer switch fill that many blocks itself, on the driver's thread.
void MIXERAPI ASIO_SetMixerParams(LONG driver, LONG blocks, LONG refillBlocks, LONG circular) {
    g_asio.driverIndex = static_cast<SHORT>(driver);
    g_asio.blocks = static_cast<SHORT>(blocks);
    g_asio.refillBlocks = static_cast<SHORT>(refillBlocks);
    g_asio.circular = circular;
}

LONG AsioCircularMode() { return g_asio.circular; }

void MIXERAPI ASIO_MixerOpenDS(MixerWindow window) {
    if (!MixerCheckOpen()) return;
    MixerSetError(MIXER_OK);
    // Opening again while loaded changes nothing, and the error stays at the MIXER_OK set above.
    if (g_asio.loaded) return;
    if (g_Output.open.load(std::memory_order_acquire)) {
        MixerSetError(MIXER_OUTPUT_ALREADY_OPEN);
        return;
    }
    g_Output.lateBuffers.store(0, std::memory_order_relaxed);
    LONG loadResult = AsioLoadDriver(g_asio.driverIndex);
    // A driver reported as already open is unloaded and loaded afresh, but only once.
    if (loadResult == kAsioDriverAlreadyOpen) {
        AsioUnloadDriver();
        if (AsioLoadDriver(g_asio.driverIndex) != 0) {
            MixerSetError(MIXER_ASIO_RELOAD_FAILED);
            return;
        }
    } else if (loadResult != 0) {
        MixerSetError(MIXER_ASIO_LOAD_FAILED);
        return;
    }
    ASIODriverInfo driverInfo{};
    driverInfo.asioVersion = 2;
    driverInfo.sysRef = window;
    if (ASIOInit(&driverInfo) != ASE_OK) {
        MixerSetError(MIXER_ASIO_INIT_FAILED);
        return;
    }
    g_asio.info = AsioDriverInformation{};
    LONG setUp = SetUpBuffers();
    if (setUp != MIXER_OK) {
        MixerSetError(setUp);
        return;
    }
    // All of this must be set before ASIOStart, after which the driver may call AsioBufferSwitch
    // at any moment. The half index of -1 means that no switch has come yet; the callback stores 0
    // or 1.
    g_Output.fillState.store(OUTPUT_EMPTY, std::memory_order_relaxed);
    g_Output.busy.store(0, std::memory_order_relaxed);
    g_Output.firstFill.store(1, std::memory_order_relaxed);
    g_asio.halfIndex.store(-1, std::memory_order_relaxed);
    g_asio.ringStarted = false;
    g_asio.isOpen.store(true, std::memory_order_release);
    OutputMarkOpen(MIXER_TYPE_ASIO);
    MixerSetError(MIXER_OK);
    if (ASIOStart() != ASE_OK) {
        // The output was marked open before the start, so a failed start has to take both marks
        // back.
        g_asio.isOpen.store(false, std::memory_order_release);
        OutputMarkClosed();
        MixerSetError(MIXER_ASIO_START_FAILED);
        return;
    }
    g_asio.loaded = true;
}

void MIXERAPI ASIO_MixerCloseDS() {
    if (!g_asio.isOpen.load(std::memory_order_acquire)) return;
    // The open flag drops before the driver is stopped. The steps below then undo the open in
    // reverse: stop, buffers, driver exit, unload. Each runs even if an earlier one failed, and
    // one failure is enough to leave MIXER_ASIO_CLOSE_FAILED as the error.
    g_asio.isOpen.store(false, std::memory_order_release);
    OutputMarkClosed();
    MixerSetError(MIXER_OK);
    if (ASIOStop() != ASE_OK) MixerSetError(MIXER_ASIO_CLOSE_FAILED);
    if (ASIODisposeBuffers() != ASE_OK) MixerSetError(MIXER_ASIO_CLOSE_FAILED);
    if (ASIOExit() != ASE_OK) MixerSetError(MIXER_ASIO_CLOSE_FAILED);
    if (AsioUnloadDriver() != 0)
        MixerSetError(MIXER_ASIO_CLOSE_FAILED);
    else
        g_asio.loaded = false;
}

