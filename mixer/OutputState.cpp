// The output type switch and the state the outputs share.
#include "mixer/OutputState.h"

#include <cstring>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

OutputShared g_Output;
MixerType g_MixerType = MIXER_TYPE_DIRECTSOUND;

bool OutputCanOpen() noexcept {
    if (!MixerCheckOpen()) return false;
    if (g_Output.open.load(std::memory_order_acquire)) {
        MixerSetError(MIXER_OUTPUT_ALREADY_OPEN);
        return false;
    }
    return true;
}

MixerType MIXERAPI GetMixerType() { return g_MixerType; }

void MIXERAPI SetMixerType(LONG type) {
    g_MixerType = (type == MIXER_TYPE_WAVEOUT || type == MIXER_TYPE_ASIO) ? static_cast<MixerType>(type)
                                                                          : MIXER_TYPE_DIRECTSOUND;
}

LONG MIXERAPI MixerCPUUsage() { return g_Output.loadFigure.load(std::memory_order_relaxed); }

// The scratch pitch glides here too, so that a scratch follows the hand
// whatever the output.
void OutputRenderVoiceBlock(SHORT* block) noexcept {
    MixerIncrementPitch();
    std::memset(block, 0, MIXER_BLOCK_BYTES);
    SynthesizeBlock(block, g_MixerState.blockBytes, block);
    MixerProcessBuffer(block);
}

void OutputRenderBusBlock(SHORT* block) noexcept {
    std::memset(block, 0, MIXER_BLOCK_BYTES);
    MixerRenderBlock(block);
}
