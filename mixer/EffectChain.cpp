// The block path of the effect chain: send, fade ramps, routing, dry/wet
// combine, peaks and the data fork.
#include "mixer/EffectChainState.h"

#include <cstring>

EffectChainState g_FxChain = [] {
    EffectChainState s{};
    s.fxGain = 1.0f;
    s.fxMix = 1.0f;
    return s;
}();

namespace {

short Saturate(int v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<short>(v);
}

// The chain's fixed-point scaling stores to 16 bits without saturation.
short Wrap16(int v) { return static_cast<short>(static_cast<unsigned short>(v & 0xFFFF)); }

void Send(const short* block) {
    EffectChainState& c = g_FxChain;
    std::memcpy(c.effectBlock, block, kFxBlockBytes);
    if (c.fxGain == 1.0f) return;
    const int g = static_cast<int>(c.fxGain * 256.0f);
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
    if (c.fxMix > 0.5f) {
        StartRamp(c.rampA, false, c.effectBlock, 0.0f, 1.0f);
        StartRamp(c.rampB, true, block, 1.0f, 2.0f - 2.0f * c.fxMix);
    } else {
        StartRamp(c.rampA, false, c.effectBlock, 0.0f, 2.0f * c.fxMix);
        ClearRamp(c.rampB);
    }
}

void StartFadeOut(short* block) {
    EffectChainState& c = g_FxChain;
    Send(block);
    if (c.fxMix > 0.5f) {
        StartRamp(c.rampB, true, c.effectBlock, 1.0f, 0.0f);
        StartRamp(c.rampA, false, block, 2.0f - 2.0f * c.fxMix, 1.0f);
    } else {
        ClearRamp(c.rampA);
        StartRamp(c.rampB, true, c.effectBlock, 2.0f * c.fxMix, 0.0f);
    }
}

void PrepareEffectBlock(short* block) {
    EffectChainState& c = g_FxChain;
    const bool rampRunning = RampRunning(c.rampA) || RampRunning(c.rampB);
    if (c.fadeInPending) {
        StartFadeIn(block);
    } else if (c.fadeOutPending && c.effectsOn) {
        StartFadeOut(block);
    } else if (c.fadeOutPending) {
        std::memcpy(c.effectBlock, c.idleBlock, kFxBlockBytes);
        ClearRamp(c.rampA);
        ClearRamp(c.rampB);
    } else if (c.effectsOn) {
        Send(block);
        StepRamp(c.rampA, false, c.effectBlock);
        StepRamp(c.rampB, true, block);
    } else if (rampRunning) {
        Send(block);
        StepRamp(c.rampB, true, c.effectBlock);
        StepRamp(c.rampA, false, block);
    } else {
        std::memcpy(c.effectBlock, c.idleBlock, kFxBlockBytes);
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

void Combine(short* block) {
    EffectChainState& c = g_FxChain;
    const bool rampRunning = RampRunning(c.rampA) || RampRunning(c.rampB);
    if (c.fadeInPending) {
        c.effectsOn = 1;
        c.fadeInPending = c.fadeOutPending = 0;
        AddEffect(block);
    } else if (c.fadeOutPending) {
        if (c.effectsOn) {
            c.effectsOn = 0;
            c.fadeInPending = c.fadeOutPending = 0;
            AddEffect(block);
        } else {
            DryWet(block, 0.5f);
        }
    } else if (c.effectsOn) {
        if (rampRunning) AddEffect(block);
        else DryWet(block, c.fxMix);
    } else {
        if (rampRunning) AddEffect(block);
        else DryWet(block, 0.5f);
    }
}

}  // namespace

std::recursive_mutex& FxStateMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

int MIXERAPI MixerProcessBuffer(short* block) {
    if (!block) return 0;
    // The audio thread never waits: while the user-interface thread is
    // switching or freeing effect state, this block passes dry.
    std::unique_lock<std::recursive_mutex> lock(FxStateMutex(), std::try_to_lock);
    if (lock.owns_lock() && !g_FxChain.bypass) {
        PrepareEffectBlock(block);
        FxRunRouting();
        Combine(block);
        MixerSetPeak(block);
    }
    MixerCopyToDataFork(reinterpret_cast<unsigned char*>(block));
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
