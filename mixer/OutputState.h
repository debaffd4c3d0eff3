#pragma once
// State shared by the three outputs (DirectSound, waveOut, ASIO) and the
// output type switch. The fill state, busy flag and late count cross between
// the user-interface thread and the waveOut callback or ASIO driver thread:
// they are atomics written with release and read with acquire, so whoever
// sees "full" also sees the samples and header swap that came before it.
#include <atomic>

#include "mixer/MixerTypes.h"

// Fill state of the waveOut staging buffer or the due ASIO half.
enum OutputFillState : SHORT {
    OUTPUT_EMPTY = 0,
    OUTPUT_FULL = 1,
    OUTPUT_FILLING = 2,
};

struct OutputShared {
    std::atomic<LONG> open{0};       // an output is open
    std::atomic<LONG> firstFill{0};  // set by every open, cleared by the first fill
    std::atomic<LONG> loadFigure{0}; // MixerCPUUsage
    std::atomic<SHORT> fillState{OUTPUT_EMPTY};
    std::atomic<LONG> busy{0};       // a waveOut or ring fill is running
    std::atomic<LONG> lateBuffers{0};// GetBogusBufferCount
    // The type of the output that is open: the one a close must reach,
    // whatever the type setting says by then.
    std::atomic<SHORT> openType{MIXER_TYPE_DIRECTSOUND};
};

extern OutputShared g_Output;
extern MixerType g_MixerType;

// Marks an output of `type` open, or the open output closed.
inline void OutputMarkOpen(MixerType type) noexcept {
    g_Output.openType.store(type, std::memory_order_relaxed);
    g_Output.open.store(1, std::memory_order_release);
}
inline void OutputMarkClosed() noexcept { g_Output.open.store(0, std::memory_order_release); }

// True when an output may open: else error 258 (mixer closed) or 263
// (an output is open) is set.
bool OutputCanOpen() noexcept;

// Claims the busy flag for one fill; false when another fill holds it.
inline bool OutputTryBusy() noexcept {
    return g_Output.busy.exchange(1, std::memory_order_acquire) == 0;
}
inline void OutputEndBusy() noexcept { g_Output.busy.store(0, std::memory_order_release); }

// Renders one block of the waveOut and ASIO outputs: one scratch pitch glide
// step, all voices through SynthesizeBlock, then the effect chain. `block` holds a whole
// MIXER_BLOCK_SAMPLES block, whatever the mixer's rate, because the effect
// chain always works on that many samples; the mixer's blockBytes of it are
// the block's sound.
void OutputRenderVoiceBlock(SHORT* block) noexcept;
// The same through the two-bus renderer (DirectSound).
void OutputRenderBusBlock(SHORT* block) noexcept;
