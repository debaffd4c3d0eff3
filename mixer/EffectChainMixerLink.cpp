// What the effect chain takes from the voice mixer: its block size and its
// peak meters.
#include "mixer/EffectChainState.h"
#include "mixer/MixerState.h"

void FxStorePeaks(int left, int right) {
    g_MixerState.leftPeak = left * 64;
    g_MixerState.rightPeak = right * 64;
}

int FxFramesPerBlock() {
    const LONG frames = g_MixerState.framesPerBlock;
    return frames > 0 ? frames : kFxBlockSamples / 2;
}
