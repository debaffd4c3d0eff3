#pragma once
// A clean effect chain for each test and small block helpers.
#include <gtest/gtest.h>

#include <array>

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
