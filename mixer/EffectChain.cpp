// The block path of the effect chain: send, fade ramps, routing, dry/wet
// combine, peaks and the data fork.
#include "mixer/EffectChainState.h"

#include <atomic>
#include <cstring>
#include <thread>

EffectChainState g_FxChain;

namespace {

short Saturate(int v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<short>(v);
}

// The chain's fixed-point scaling stores to 16 bits without saturation.
short Wrap16(int v) { return static_cast<short>(static_cast<unsigned short>(v & 0xFFFF)); }

// Gains and mixes are bounded by their setters, so the 8.8 factors below
// stay small.
void Send(const short* block) {
    EffectChainState& c = g_FxChain;
    std::memcpy(c.effectBlock, block, kFxBlockBytes);
    const float gain = c.fxGain;
    if (gain == 1.0f) return;
    const int g = static_cast<int>(gain * 256.0f);
    for (short& s : c.effectBlock) s = Wrap16((s * g) >> 8);
}

void RampInBlock(short* buffer, float g0, float g1) {
    const int a = static_cast<int>(g0 * 256.0f);
    const int d = static_cast<int>((g1 - g0) / 128.0f * 256.0f);
    for (int i = 0; i < kFxBlockSamples; i += 2) {
        const int gain = a + i * d;
        buffer[i] = Wrap16((buffer[i] * gain) >> 8);
        buffer[i + 1] = Wrap16((buffer[i + 1] * gain) >> 8);
    }
}

bool RampRunning(const FxFadeRamp& r) { return r.counter != r.length; }

// Ramp A rises by its change per block, ramp B falls by it.
bool StepRamp(FxFadeRamp& r, bool falling, short* buffer) {
    if (r.counter >= r.length) return false;
    const float sign = falling ? -1.0f : 1.0f;
    const float g0 = r.start + sign * static_cast<float>(r.counter) * r.perBlock;
    const float g1 = r.start + sign * static_cast<float>(r.counter + 1) * r.perBlock;
    RampInBlock(buffer, g0, g1);
    ++r.counter;
    return true;
}

const int kFadeBlocks = 8;

void StartRamp(FxFadeRamp& r, bool falling, short* buffer, float start, float end) {
    r.counter = 0;
    r.length = kFadeBlocks;
    r.start = start;
    r.total = falling ? start - end : end - start;
    r.perBlock = r.total / static_cast<float>(kFadeBlocks);
    StepRamp(r, falling, buffer);
}

void ClearRamp(FxFadeRamp& r) { r = FxFadeRamp{}; }

void StartFadeIn(short* block) {
    EffectChainState& c = g_FxChain;
    Send(block);
    const float mix = c.fxMix;
    if (mix > 0.5f) {
        StartRamp(c.rampA, false, c.effectBlock, 0.0f, 1.0f);
        StartRamp(c.rampB, true, block, 1.0f, 2.0f - 2.0f * mix);
    } else {
        StartRamp(c.rampA, false, c.effectBlock, 0.0f, 2.0f * mix);
        ClearRamp(c.rampB);
    }
}

void StartFadeOut(short* block) {
    EffectChainState& c = g_FxChain;
    Send(block);
    const float mix = c.fxMix;
    if (mix > 0.5f) {
        StartRamp(c.rampB, true, c.effectBlock, 1.0f, 0.0f);
        StartRamp(c.rampA, false, block, 2.0f - 2.0f * mix, 1.0f);
    } else {
        ClearRamp(c.rampA);
        StartRamp(c.rampB, true, c.effectBlock, 2.0f * mix, 0.0f);
    }
}

// The on/off requests as one block sees them: read once, so the start of a
// fade and its combine always agree.
struct Requests {
    bool fadeIn;
    bool fadeOut;
    bool on;
};

Requests ReadRequests() {
    const EffectChainState& c = g_FxChain;
    return {c.fadeInPending.Acquire() != 0, c.fadeOutPending.Acquire() != 0, c.effectsOn != 0};
}

// Clears a request this block acted on, unless it was changed meanwhile.
void Settle(SharedWord<short>& request) {
    short seen = 1;
    request.CompareExchange(seen, 0);
}

// While the effects are off the slots run on silence: what they still emit
// is the tail of what they were fed while on, and once that has died away
// they rest at zero, however long the studio idles.
void FeedSilence() { std::memset(g_FxChain.effectBlock, 0, kFxBlockBytes); }

void PrepareEffectBlock(short* block, const Requests& r) {
    EffectChainState& c = g_FxChain;
    const bool rampRunning = RampRunning(c.rampA) || RampRunning(c.rampB);
    if (r.fadeIn) {
        StartFadeIn(block);
    } else if (r.fadeOut && r.on) {
        StartFadeOut(block);
    } else if (r.fadeOut) {
        FeedSilence();
        ClearRamp(c.rampA);
        ClearRamp(c.rampB);
    } else if (r.on) {
        Send(block);
        StepRamp(c.rampA, false, c.effectBlock);
        StepRamp(c.rampB, true, block);
    } else if (rampRunning) {
        Send(block);
        StepRamp(c.rampB, true, c.effectBlock);
        StepRamp(c.rampA, false, block);
    } else {
        FeedSilence();
    }
}

void AddEffect(short* block) {
    for (int i = 0; i < kFxBlockSamples; ++i)
        block[i] = Saturate(block[i] + g_FxChain.effectBlock[i]);
}

void DryWet(short* block, float m) {
    const short* wet = g_FxChain.effectBlock;
    if (m >= 1.0f) {
        std::memcpy(block, wet, kFxBlockBytes);
    } else if (m <= 0.0f) {
        // dry only: the block already holds it
    } else if (m == 0.5f) {
        AddEffect(block);
    } else if (m > 0.5f) {
        const int b = static_cast<int>((2.0f - 2.0f * m) * 256.0f);
        for (int i = 0; i < kFxBlockSamples; ++i) block[i] = Saturate(((b * block[i]) >> 8) + wet[i]);
    } else {
        const int b = static_cast<int>(2.0f * m * 256.0f);
        for (int i = 0; i < kFxBlockSamples; ++i) block[i] = Saturate(block[i] + ((b * wet[i]) >> 8));
    }
}

void Combine(short* block, const Requests& r) {
    EffectChainState& c = g_FxChain;
    const bool rampRunning = RampRunning(c.rampA) || RampRunning(c.rampB);
    if (r.fadeIn) {
        c.effectsOn = 1;
        Settle(c.fadeInPending);
        AddEffect(block);
    } else if (r.fadeOut) {
        if (r.on) {
            c.effectsOn = 0;
            Settle(c.fadeOutPending);
            AddEffect(block);
        } else {
            DryWet(block, 0.5f);
        }
    } else if (r.on) {
        if (rampRunning) AddEffect(block);
        else DryWet(block, c.fxMix);
    } else {
        if (rampRunning) AddEffect(block);
        else DryWet(block, 0.5f);
    }
}

}  // namespace

namespace {

// Blocks of the block path begun and ended, counted together: odd while a
// block runs. The user-interface thread waits on it before it frees or
// replaces state a block may be using.
std::atomic<unsigned> g_BlockCount{0};
thread_local bool t_InBlock = false;
// The preset the running block works on, read once when it starts.
short g_BlockPreset = 0;

// A preset switch asks for the new preset's running state to be reset; the
// block path does it here, before any slot uses that state.
void ResetIfAsked(short preset) {
    SharedWord<short>& pending = g_FxChain.resetPending[preset];
    if (pending.Acquire() == 0) return;
    pending.Release(0);
    FxResetPresetStates(preset);
}

// An export asks for every preset to start again from silence, and for the
// flange LFOs' shared phase to start at 0; a preset switch's reset asked for
// before is then done as well.
void RestartIfAsked() {
    EffectChainState& c = g_FxChain;
    if (c.restartPending.Acquire() == 0) return;
    c.restartPending.Release(0);
    for (short p = 0; p < kFxPresetCount; ++p) {
        c.resetPending[p].Release(0);
        FxRestartPresetStates(p);
    }
    c.lfoPhase = 0.0f;
}

}  // namespace

// Each side stores its own word (the block its count, the user-interface
// thread a state pointer or preset) and then reads the other's; a full fence
// on both sides keeps the store before the load (x86 would otherwise let the
// load pass the buffered store, and the waiter go while the block that has
// just begun still reads the old state).
void FxBeginBlock() {
    g_BlockCount.fetch_add(1, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    t_InBlock = true;
}

void FxEndBlock() {
    t_InBlock = false;
    g_BlockCount.fetch_add(1, std::memory_order_seq_cst);
}

short FxBlockPreset() { return t_InBlock ? g_BlockPreset : static_cast<short>(g_FxChain.currentPreset); }

void FxWaitForBlockEnd() {
    if (t_InBlock) return;  // the caller is the block itself
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const unsigned seen = g_BlockCount.load(std::memory_order_seq_cst);
    if ((seen & 1) == 0) return;
    while (g_BlockCount.load(std::memory_order_seq_cst) == seen) std::this_thread::yield();
}

int MIXERAPI MixerProcessBuffer(short* block) {
    if (!block) return 0;
    FxBeginBlock();
    if (!g_FxChain.bypass) {
        g_BlockPreset = g_FxChain.currentPreset;
        RestartIfAsked();
        ResetIfAsked(g_BlockPreset);
        const Requests requests = ReadRequests();
        PrepareEffectBlock(block, requests);
        FxRunRouting();
        Combine(block, requests);
        MixerSetPeak(block);
    }
    MixerCopyToDataFork(reinterpret_cast<unsigned char*>(block));
    FxEndBlock();
    return 0;
}

void MIXERAPI MixerSetPeak(short* block) {
    int left = 0, right = 0;
    for (int i = 0; i < kFxBlockSamples; i += 2) {
        const int l = block[i] < 0 ? -block[i] : block[i];
        const int r = block[i + 1] < 0 ? -block[i + 1] : block[i + 1];
        if (l > left) left = l;
        if (r > right) right = r;
    }
    FxStorePeaks(left, right);
}
