#pragma once
// A clean effect chain for each test and small block helpers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "mixer/EffectChainState.h"

using Block = std::array<short, kFxBlockSamples>;

// Left and right samples repeated over the block.
inline Block StereoBlock(short left, short right) {
    Block b;
    for (int i = 0; i < kFxBlockSamples; i += 2) {
        b[i] = left;
        b[i + 1] = right;
    }
    return b;
}

inline Block Constant(short value) { return StereoBlock(value, value); }

// Block b of a loud, busy signal for the effects to ring with.
inline Block Music(int b) {
    Block in;
    for (int k = 0; k < kFxBlockSamples; ++k) {
        const double t = b * kFxBlockSamples + k;
        in[k] = static_cast<short>(9000 * std::sin(t * 0.031) + 6000 * std::sin(t * 0.7));
    }
    return in;
}

// Forgets every preset state, slot, flag and ramp of the chain.
inline void ResetChain() {
    MixerDestroyAll();
    MixerDisEngageDataFork();
    MixerDisableScratchBuffer();
    g_FxChain = EffectChainState{};
    g_FxChain.fxGain = 1.0f;
    g_FxChain.fxMix = 1.0f;
    MixerInitRealTimeDSP();
}

inline Block Process(Block b) {
    MixerProcessBuffer(b.data());
    return b;
}

// Switches the effects on and lets the 8-block fade-in finish.
inline void SwitchOnSteady() {
    MixerSetDSPOn();
    for (int i = 0; i < 9; ++i) Process(Constant(0));
}

// A slot that acts as a plain gain: the distortion with drive 1.
inline void GainSlot(short slot, float gain) {
    MixerSetRealTimeDSPAlgorithm(slot, kEffectDistortion);
    MixerSetRealTimeDSP(slot, 1.0f, gain, 0.0f, 0.0f, 0.0f, 0.0f);
}

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override { ResetChain(); }
    void TearDown() override { ResetChain(); }
};
