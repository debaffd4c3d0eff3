#include "FuzzMixerSetup.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "FuzzScratch.h"
#include "mixer/EffectChain.h"
#include "mixer/EffectChainState.h"
#include "mixer/RealTimeDSPMaster.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/RealTimeDSPPresets.h"
#include "tests/mixer/fx/ServiceFakes.h"

namespace {

DWORD g_clock = 0;
DWORD FuzzClock() { return g_clock; }

}  // namespace

void FuzzSetClock(uint32_t ms) { g_clock = ms; }

void FuzzChainReset() {
    MixerDestroyAll();
    MixerDisEngageDataFork();
    MixerDisableScratchBuffer();
    g_FxChain = EffectChainState{};
    g_FxChain.fxGain = 1.0f;
    g_FxChain.fxMix = 1.0f;
    MixerInitRealTimeDSP();
}

void FuzzMixerStart() {
    static bool started = false;
    if (started) return;
    started = true;
    AttachFakeServices();
    SetDSPPresetEnvironment(DSPPresetEnvironment{nullptr, nullptr, FuzzClock});
    // No reserved pool: effect state then comes from the heap, one block per
    // piece, so that AddressSanitizer sees a step past any of them.
    g_SWEVPoolSize = 0;
    FxPoolRenew(&g_SWEVPool);
    FuzzChainReset();
}

void FuzzProcessBlocks(int blocks) {
    short block[kFxBlockSamples];
    for (int b = 0; b < blocks; ++b) {
        for (int k = 0; k < kFxBlockSamples; ++k) {
            const int n = b * kFxBlockSamples + k;
            block[k] = static_cast<short>(9000 * std::sin(n * 0.05) + (k % 7 == 0 ? 20000 : -3000));
        }
        MixerProcessBuffer(block);
    }
}

void FuzzPlayPreset(CRealTimeDSPMaster& master, uint16_t x, uint16_t y) {
    FuzzChainReset();
    master.LoadIntoMixer(0);
    MixerSetPreset(0);
    master.ApplyToMixer();
    master.EffectsOn();
    master.OnXY(x, y);
    FuzzProcessBlocks(12);
    master.EffectsOff();
    MixerInitPresetLocked(0);
    FuzzChainReset();
    // The preset's effect state stays in the pool until the pool is renewed,
    // as when the studio reloads its bank.
    FxPoolRenew(&g_SWEVPool);
}

const char* FuzzScratchFile(const uint8_t* data, size_t size) {
    static const std::string path = FuzzScratchPath("mixer");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok ? path.c_str() : nullptr;
}
