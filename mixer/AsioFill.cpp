// Filling the ASIO halves: the due half at once (the pump), or both halves
// as one ring. Both fills keep one protocol on the shared state: the busy
// flag makes one fill at a time the owner of the staging block, and the fill
// state tells the switch callback whether the due half was written in time.
#include <algorithm>

#include "mixer/AsioOutputState.h"
#include "mixer/AsioSamples.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"

namespace {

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
        AsioWriteFrames(g_asio.sampleType, g_asio.staging + 2 * g_asio.pendingOffset, n, AsioOutputBuffer(0, half),
                        AsioOutputBuffer(1, half), startFrame);
        g_asio.pendingOffset += n;
        g_asio.pendingFrames -= n;
        startFrame += n;
        frames -= n;
    }
    return blocks;
}

// Runs one fill under the protocol: the busy flag, then the fill state
// ("filling"; a half fill only from "empty", since rendering a full half
// again would run the voices ahead of what is played), then "full" unless a
// switch emptied it meanwhile. Returns the blocks rendered.
template <typename Render>
LONG RunFill(bool onlyWhenEmpty, Render render) {
    if (!g_asio.isOpen.load(std::memory_order_acquire)) {
        MixerSetError(MIXER_OUTPUT_NOT_OPEN);
        return 0;
    }
    MixerSetError(MIXER_OK);
    if (!OutputTryBusy()) return 0;
    SHORT expected = OUTPUT_EMPTY;
    const bool claimed = onlyWhenEmpty
                             ? g_Output.fillState.compare_exchange_strong(expected, OUTPUT_FILLING,
                                                                          std::memory_order_acq_rel)
                             : (g_Output.fillState.store(OUTPUT_FILLING, std::memory_order_release), true);
    LONG blocks = 0;
    if (claimed) {
        blocks = render();
        expected = OUTPUT_FILLING;
        g_Output.fillState.compare_exchange_strong(expected, OUTPUT_FULL, std::memory_order_acq_rel);
        if (blocks > 0) g_Output.loadFigure.store(blocks, std::memory_order_relaxed);
    }
    OutputEndBusy();
    return blocks;
}

}  // namespace

LONG MIXERAPI ASIO_MixerFillDS(LONG, LONG) {
    return RunFill(true, [] {
        SHORT half = g_asio.halfIndex.load(std::memory_order_relaxed);
        if (half < 0) half = 1;  // before the first switch: the half played first
        return WriteFrames(half, 0, g_asio.halfFrames);
    });
}

LONG MIXERAPI ASIO_MixerFillCircular(LONG blocks, LONG) {
    const SHORT current = g_asio.halfIndex.load(std::memory_order_acquire);
    if (g_asio.isOpen.load(std::memory_order_acquire) && (current < 0 || blocks <= 0)) {
        MixerSetError(MIXER_OK);
        return 0;  // nothing before the first switch
    }
    return RunFill(false, [&] {
        const LONG perBlock = g_MixerState.framesPerBlock;
        if (!g_asio.ringStarted) {
            g_asio.ringStarted = true;
            g_asio.ringHalf = current;
            g_asio.ringFrame = std::min(blocks * perBlock, g_asio.halfFrames);
            g_asio.pendingFrames = 0;
        }
        // Never more than one lap of the ring per call.
        const LONG most = std::min(blocks, 2 * g_asio.halfFrames / perBlock);
        LONG rendered = 0;
        while (rendered < most) {
            if (g_asio.ringFrame >= g_asio.halfFrames) {
                g_asio.ringHalf = 1 - g_asio.ringHalf;
                g_asio.ringFrame = 0;
            }
            const LONG n = std::min(perBlock, g_asio.halfFrames - g_asio.ringFrame);
            rendered += WriteFrames(g_asio.ringHalf, g_asio.ringFrame, n);
            g_asio.ringFrame += n;
        }
        return rendered;
    });
}
