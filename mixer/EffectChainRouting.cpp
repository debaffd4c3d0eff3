// The six routings of the five effect slots over the effect block.
#include "mixer/EffectChainState.h"

#include <cstring>

namespace {

void Series(short slot) { ProcessOneEffect(slot, g_FxChain.effectBlock); }

// Runs the slots [first, last] each on its own copy of the effect block and
// replaces the effect block with the saturated sum of the branches of slots
// that hold an effect (silence when none does).
void Parallel(short first, short last) {
    EffectChainState& c = g_FxChain;
    for (short s = first; s <= last; ++s) {
        std::memcpy(c.branch[s], c.effectBlock, kFxBlockBytes);
        ProcessOneEffect(s, c.branch[s]);
    }
    for (short s = 0; s < kFxSlotCount; ++s) c.member[s] = (s >= first && s <= last) ? 1 : 0;
    for (int i = 0; i < kFxBlockSamples; ++i) {
        int sum = 0;
        for (short s = 0; s < kFxSlotCount; ++s)
            if (c.member[s] && c.slots[s].algorithm != kEffectNone) sum += c.branch[s][i];
        c.effectBlock[i] = static_cast<short>(sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum));
    }
}

// Left channel through slots 0 and 2, right through slots 1 and 3.
void Split() {
    EffectChainState& c = g_FxChain;
    std::memcpy(c.branch[0], c.effectBlock, kFxBlockBytes);
    std::memcpy(c.branch[1], c.effectBlock, kFxBlockBytes);
    ProcessOneEffect(0, c.branch[0]);
    ProcessOneEffect(2, c.branch[0]);
    ProcessOneEffect(1, c.branch[1]);
    ProcessOneEffect(3, c.branch[1]);
    for (int i = 0; i < kFxBlockSamples; i += 2) {
        c.effectBlock[i] = c.branch[0][i];
        c.effectBlock[i + 1] = c.branch[1][i + 1];
    }
}

}  // namespace

void FxRunRouting() {
    switch (g_FxChain.geometry) {
    case 0:
        for (short s = 0; s < kFxSlotCount; ++s) Series(s);
        break;
    case 1:
        Series(0);
        Series(1);
        Parallel(2, 4);
        break;
    case 2:
        Series(0);
        Parallel(1, 3);
        Series(4);
        break;
    case 3:
        Parallel(0, 2);
        Series(3);
        Series(4);
        break;
    case 4:
        Parallel(0, 4);
        break;
    case 5:
        Split();
        Series(4);
        break;
    default:
        break;
    }
}
