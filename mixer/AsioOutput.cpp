// ASIO output: the driver owns a double buffer per channel and calls back on
// its own thread when a half is due. The callback only notes which half; the
// user-interface thread renders the whole half on its next timed pump. The
// fill state is the hand-over: the callback sets "empty", the pump claims it
// ("filling") and marks it "full" when the half is written.
#include "mixer/AsioOutput.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "mixer/AsioSamples.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"
#include "sdk/asio/AsioHost.h"

namespace {

// Runs an ASIO driver from one global state object: the open loads and initialises the driver,
// creates its buffers and starts it, and the close works back through stop, dispose, exit and
// unload. A switch callback records the due half, sets the fill state to empty and counts a late
// buffer if the state was not full. With a positive refill count it also runs the half fill
// itself, on the driver's thread. The half fill and the ring fill share the staging block, so both
// hold the busy flag while they write, and frames left there go out first in the next write.
struct AsioOutput {
    LONG driverIndex = 0;
    // Holds the caller's figure only until the buffers are set up; SetUpBuffers then replaces it
    // with the whole blocks that fit in a half.
    LONG blocks = 0;
    // Only its sign matters: above zero the switch callback calls ASIO_MixerFillDS, which ignores
    // the count passed to it.
    LONG refillBlocks = 0;
    LONG circular = 0;
    AsioDriverInformation info;
    ASIOCallbacks callbacks{};
    LONG halfFrames = 0;
    LONG bytesPerSample = 0;
    ASIOSampleType sampleType = ASIOSTInt16LSB;
    // -1 until the first switch, then 0 or 1; both fills test for the negative value.
    std::atomic<SHORT> halfIndex{-1};
    std::atomic<LONG> otherHalf{0};
    std::atomic<bool> isOpen{false};
    bool loaded = false;  // loaded and started
    ASIOTime time{};      // last time information (driver thread only)
    double samplePosition = 0, systemTime = 0;
    std::atomic<DWORD> lastSwitchTime{0};
    // Rendered frames not yet written: a half need not be whole blocks.
    SHORT staging[MIXER_BLOCK_SAMPLES] = {};
    // While frames are pending, offset plus count equals one block, so the unwritten part is the
    // tail of staging.
    LONG pendingOffset = 0;  // frames
    LONG pendingFrames = 0;
    // Ring mode.
    bool ringStarted = false;
    LONG ringHalf = 0;
    LONG ringFrame = 0;
};

AsioOutput g_asio;

// Output records follow the input records, so with 2 inputs channel 0 is record 2 and channel 1 is
// record 3.
void* OutputBuffer(LONG channel, LONG half) {
    return g_asio.info.buffers[g_asio.info.inputBuffers + channel].buffers[half];
}

// Writes `frames` frames into both channels' `half` from `startFrame`,
// rendering blocks as needed; returns the blocks rendered.
LONG WriteFrames(LONG half, LONG startFrame, LONG frames) {
    LONG blocks = 0;
    const LONG perBlock = g_MixerState.framesPerBlock;
    while (frames > 0) {
        if (g_asio.pendingFrames == 0) {
            OutputRenderVoiceBlock(g_asio.staging);
            g_asio.pendingOffset = 0;
            g_asio.pendingFrames = perBlock;
            ++blocks;
        }
        LONG n = std::min(frames, g_asio.pendingFrames);
        // Staging is interleaved stereo, so a frame offset counts double in samples.
        AsioWriteFrames(g_asio.sampleType, g_asio.staging + 2 * g_asio.pendingOffset, n, OutputBuffer(0, half),
                        OutputBuffer(1, half), startFrame);
        g_asio.pendingOffset += n;
        g_asio.pendingFrames -= n;
        startFrame += n;
        frames -= n;
    }
    return blocks;
}

// Steps 4 to 7 of the open, after the driver is initialised.
LONG SetUpBuffers() {
    if (AsioQueryDriver(&g_asio.info) != 0) return MIXER_ASIO_START_FAILED;
    // The callback table must be filled before AsioCreateBuffers, which hands its address to the
    // driver; it lives in the global state and so outlasts this call.
    g_asio.callbacks.bufferSwitch = &AsioBufferSwitch;
    g_asio.callbacks.sampleRateDidChange = &AsioSampleRateChanged;
    g_asio.callbacks.asioMessage = &AsioMessage;
    g_asio.callbacks.bufferSwitchTimeInfo = &AsioBufferSwitchTimeInfo;
    if (AsioCreateBuffers(&g_asio.info) != ASE_OK) return MIXER_ASIO_START_FAILED;
    // Tested before the type of the second output is read below, which would otherwise index a
    // record that was not set up.
    if (g_asio.info.outputBuffers < 2) return MIXER_ASIO_START_FAILED;  // left and right are needed
    g_asio.halfFrames = g_asio.info.preferredSize;
    g_asio.blocks = g_asio.halfFrames / g_MixerState.framesPerBlock;  // blocks per half
    g_asio.pendingFrames = 0;
    g_asio.pendingOffset = 0;
    std::memset(g_asio.staging, 0, sizeof g_asio.staging);
    g_asio.sampleType = g_asio.info.channels[g_asio.info.inputBuffers + 1].type;
    g_asio.bytesPerSample = AsioSampleBytes(g_asio.sampleType);
    // A size of 0 marks a type AsioWriteFrames cannot write, so the open stops here, before any
    // fill can run.
    if (g_asio.bytesPerSample == 0) return MIXER_ASIO_SAMPLE_TYPE;
    return MIXER_OK;
}

}  // namespace

LONG AsioQueryDriver(AsioDriverInformation* info) {
    if (ASIOGetChannels(&info->inputChannels, &info->outputChannels) != ASE_OK) return -1;
    if (ASIOGetBufferSize(&info->minSize, &info->maxSize, &info->preferredSize, &info->granularity) != ASE_OK)
        return -2;
    if (ASIOGetSampleRate(&info->sampleRate) != ASE_OK) return -3;
    // A plausible rate is kept as the driver reports it. Only a rate outside this range is
    // replaced by the mixer's, then read back, so that info holds what the driver really runs at.
    if (info->sampleRate <= 0.0 || info->sampleRate > 192000.0) {
        // The mixer's own rate (44,100 Hz unless opened at 22,050 Hz).
        if (ASIOSetSampleRate(static_cast<ASIOSampleRate>(g_MixerState.sampleRate)) != ASE_OK) return -5;
        if (ASIOGetSampleRate(&info->sampleRate) != ASE_OK) return -6;
    }
    // The call doubles as a probe: its result decides whether each switch ends with
    // ASIOOutputReady.
    info->postOutput = ASIOOutputReady() == ASE_OK;
    return 0;
}

ASIOError AsioCreateBuffers(AsioDriverInformation* info) {
    // The clamp keeps inputs and outputs together within the 2 * kAsioMaxChannels records of both
    // arrays.
    info->inputBuffers = std::clamp<LONG>(info->inputChannels, 0, kAsioMaxChannels);
    info->outputBuffers = std::clamp<LONG>(info->outputChannels, 0, kAsioMaxChannels);
    LONG count = info->inputBuffers + info->outputBuffers;
    for (LONG i = 0; i < count; ++i) {
        bool input = i < info->inputBuffers;
        // Channel numbers restart at 0 for the outputs: with 2 inputs, record 3 is output channel
        // 1.
        info->buffers[i] = ASIOBufferInfo{input ? ASIOTrue : ASIOFalse, input ? i : i - info->inputBuffers, {}};
    }
    ASIOError result = ASIOCreateBuffers(info->buffers, count, info->preferredSize, &g_asio.callbacks);
    if (result != ASE_OK) return result;
    for (LONG i = 0; i < count; ++i) {
        info->channels[i] = ASIOChannelInfo{};
        // Channel and direction are the query's input, so they are set before the call; using the
        // same index keeps channels[i] in step with buffers[i].
        info->channels[i].channel = info->buffers[i].channelNum;
        info->channels[i].isInput = info->buffers[i].isInput;
        result = ASIOGetChannelInfo(&info->channels[i]);
        if (result != ASE_OK) return result;
    }
    return ASIOGetLatencies(&info->inputLatency, &info->outputLatency);
}

// Serves drivers that pass no time information: it builds the record itself and joins the common
// path. If the position query fails, the valid flags stay clear.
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
    // Stored before the exchange on the fill state, because a fill that claims "empty" then reads
    // this index and must see the new half.
    g_asio.halfIndex.store(static_cast<SHORT>(half & 1), std::memory_order_relaxed);
    g_asio.otherHalf.store(half == 0 ? 1 : 0, std::memory_order_relaxed);
    // "Empty" publishes the half index with it; a half not marked full in
    // time goes out as it is and counts as late.
    if (g_Output.fillState.exchange(OUTPUT_EMPTY, std::memory_order_acq_rel) != OUTPUT_FULL)
        g_Output.lateBuffers.fetch_add(1, std::memory_order_relaxed);
    // The refill comes before ASIOOutputReady, which tells the driver that the half's data is
    // complete.
    if (g_asio.refillBlocks > 0) ASIO_MixerFillDS(g_asio.refillBlocks, 0);
    if (g_asio.info.postOutput) ASIOOutputReady();
    return nullptr;
}

// Nothing is updated on a rate change; info.sampleRate keeps the value read during the open.
void AsioSampleRateChanged(ASIOSampleRate) {}

LONG AsioMessage(LONG selector, LONG value, void*, double*) {
    switch (selector) {
    case kAsioSelectorSupported:
        // The range test relies on the selectors from resync request to MMC command being numbered
        // in sequence.
        return (value == kAsioEngineVersion || value == kAsioResetRequest ||
                (value >= kAsioResyncRequest && value <= kAsioMMCCommand))
                   ? 1
                   : 0;
    case kAsioEngineVersion: return 2;
    case kAsioResetRequest:
    case kAsioResyncRequest:
    case kAsioLatenciesChanged:
    // Answering 1 lets the driver call bufferSwitchTimeInfo in place of bufferSwitch.
    case kAsioSupportsTimeInfo:
    case kAsioSupportsTimeCode: return 1;
    default: return 0;
    }
}

AsioOutputView AsioOutputInspect() {
    // Before the mixer has set a block size the divisor would be 0, so the full-rate block stands
    // in.
    LONG perBlock = g_MixerState.framesPerBlock > 0 ? g_MixerState.framesPerBlock : MIXER_BLOCK_FRAMES;
    return AsioOutputView{g_asio.halfFrames,
                          g_asio.bytesPerSample,
                          g_asio.halfFrames / perBlock,
                          g_asio.halfIndex.load(),
                          g_asio.info.outputBuffers,
                          g_asio.info.sampleRate};
}

void MIXERAPI ASIO_SetMixerParams(LONG driver, LONG blocks, LONG refillBlocks, LONG circular) {
    // The casts keep the low 16 bits, so 65537 becomes 1. The driver index takes effect at the
    // next load.
    g_asio.driverIndex = static_cast<SHORT>(driver);
    g_asio.blocks = static_cast<SHORT>(blocks);
    g_asio.refillBlocks = static_cast<SHORT>(refillBlocks);
    g_asio.circular = circular;
}

LONG AsioCircularMode() { return g_asio.circular; }

void MIXERAPI ASIO_MixerOpenDS(MixerWindow window) {
    if (!g_MixerState.open) {
        OutputSetError(MIXER_NOT_OPEN);
        return;
    }
    OutputSetError(MIXER_OK);
    if (g_asio.loaded) return;
    if (g_Output.open.load(std::memory_order_acquire)) {
        OutputSetError(MIXER_OUTPUT_ALREADY_OPEN);
        return;
    }
    g_Output.lateBuffers.store(0, std::memory_order_relaxed);
    LONG loadResult = AsioLoadDriver(g_asio.driverIndex);
    if (loadResult == kAsioDriverAlreadyOpen) {
        // A driver still loaded from before is dropped and loaded afresh, once; a second failure
        // has its own error code.
        AsioUnloadDriver();
        if (AsioLoadDriver(g_asio.driverIndex) != 0) {
            OutputSetError(MIXER_ASIO_RELOAD_FAILED);
            return;
        }
    } else if (loadResult != 0) {
        OutputSetError(MIXER_ASIO_LOAD_FAILED);
        return;
    }
    ASIODriverInfo driverInfo{};
    driverInfo.asioVersion = 2;
    driverInfo.sysRef = window;
    if (ASIOInit(&driverInfo) != ASE_OK) {
        OutputSetError(MIXER_ASIO_INIT_FAILED);
        return;
    }
    g_asio.info = AsioDriverInformation{};
    LONG setUp = SetUpBuffers();
    if (setUp != MIXER_OK) {
        OutputSetError(setUp);
        return;
    }
    // All hand-over state is reset before isOpen is released, so a fill that sees the output open
    // also sees these values.
    g_Output.fillState.store(OUTPUT_EMPTY, std::memory_order_relaxed);
    g_Output.busy.store(0, std::memory_order_relaxed);
    g_Output.firstFill.store(1, std::memory_order_relaxed);
    g_asio.halfIndex.store(-1, std::memory_order_relaxed);
    g_asio.ringStarted = false;
    // Set before ASIOStart because the driver may switch buffers during the start, and a fill from
    // the callback is refused while this is false.
    g_asio.isOpen.store(true, std::memory_order_release);
    OutputMarkOpen(MIXER_TYPE_ASIO);
    OutputSetError(MIXER_OK);
    if (ASIOStart() != ASE_OK) {
        g_asio.isOpen.store(false, std::memory_order_release);
        OutputMarkClosed();
        OutputSetError(MIXER_ASIO_START_FAILED);
        return;
    }
    g_asio.loaded = true;
}

void MIXERAPI ASIO_MixerCloseDS() {
    if (!g_asio.isOpen.load(std::memory_order_acquire)) return;
    // Cleared first, so that fills starting from now on are refused while the driver is being
    // taken down.
    g_asio.isOpen.store(false, std::memory_order_release);
    OutputMarkClosed();
    OutputSetError(MIXER_OK);
    // A failing step does not end the close: the error is recorded and the remaining steps still
    // run.
    if (ASIOStop() != ASE_OK) OutputSetError(MIXER_ASIO_CLOSE_FAILED);
    if (ASIODisposeBuffers() != ASE_OK) OutputSetError(MIXER_ASIO_CLOSE_FAILED);
    if (ASIOExit() != ASE_OK) OutputSetError(MIXER_ASIO_CLOSE_FAILED);
    if (AsioUnloadDriver() != 0)
        OutputSetError(MIXER_ASIO_CLOSE_FAILED);
    else
        g_asio.loaded = false;
}

LONG MIXERAPI ASIO_MixerFillDS(LONG, LONG) {
    if (!g_asio.isOpen.load(std::memory_order_acquire)) {
        OutputSetError(MIXER_OUTPUT_NOT_OPEN);
        return 0;
    }
    OutputSetError(MIXER_OK);
    // Only an empty half is rendered: rendering a full one again would run
    // the voices ahead of what is played.
    SHORT expected = OUTPUT_EMPTY;
    if (!g_Output.fillState.compare_exchange_strong(expected, OUTPUT_FILLING, std::memory_order_acq_rel))
        return 0;
    if (!OutputTryBusy()) {
        // The claim is handed back, so a later pump can still fill this half once the other fill
        // has ended.
        g_Output.fillState.store(OUTPUT_EMPTY, std::memory_order_release);
        return 0;
    }
    SHORT half = g_asio.halfIndex.load(std::memory_order_relaxed);
    if (half < 0) half = 1;  // before the first switch: the half played first
    LONG blocks = WriteFrames(half, 0, g_asio.halfFrames);
    // A switch that came meanwhile set "empty" again: leave it so.
    expected = OUTPUT_FILLING;
    // If a switch came during the render, the state is no longer "filling", the exchange fails and
    // the next pump fills the newly due half.
    g_Output.fillState.compare_exchange_strong(expected, OUTPUT_FULL, std::memory_order_acq_rel);
    g_Output.loadFigure.store(blocks, std::memory_order_relaxed);
    OutputEndBusy();
    OutputSetError(MIXER_OK);
    return blocks;
}

LONG MIXERAPI ASIO_MixerFillCircular(LONG blocks, LONG) {
    if (!g_asio.isOpen.load(std::memory_order_acquire)) {
        OutputSetError(MIXER_OUTPUT_NOT_OPEN);
        return 0;
    }
    OutputSetError(MIXER_OK);
    SHORT current = g_asio.halfIndex.load(std::memory_order_acquire);
    // The busy flag is tried last, so the early returns never leave it taken.
    if (current < 0 || blocks <= 0 || !OutputTryBusy()) return 0;  // nothing before the first switch
    const LONG perBlock = g_MixerState.framesPerBlock;
    if (!g_asio.ringStarted) {
        g_asio.ringStarted = true;
        g_asio.ringHalf = current;
        // The ring starts ahead of the half's beginning by the requested blocks: 2 blocks of 100
        // frames in a 250-frame half start at frame 200.
        g_asio.ringFrame = std::min(blocks * perBlock, g_asio.halfFrames);
        g_asio.pendingFrames = 0;
    }
    // Never more than one lap of the ring per call.
    LONG most = std::min(blocks, 2 * g_asio.halfFrames / perBlock);
    LONG rendered = 0;
    // Counts rendered blocks, not passes. From frame 200 of 250 with 2 blocks wanted, the first
    // pass writes 50 frames and leaves 50 pending; the second moves to the other half, writes
    // those, renders again and ends at frame 100. A pass served wholly from pending frames adds 0.
    while (rendered < most) {
        if (g_asio.ringFrame >= g_asio.halfFrames) {
            g_asio.ringHalf = 1 - g_asio.ringHalf;
            g_asio.ringFrame = 0;
        }
        LONG n = std::min(perBlock, g_asio.halfFrames - g_asio.ringFrame);
        rendered += WriteFrames(g_asio.ringHalf, g_asio.ringFrame, n);
        g_asio.ringFrame += n;
    }
    if (rendered > 0) g_Output.loadFigure.store(rendered, std::memory_order_relaxed);
    OutputEndBusy();
    return rendered;
}
