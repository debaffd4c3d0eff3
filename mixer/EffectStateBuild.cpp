/*
 * Turns an effect id and a shape into a processor state laid out in memory that the caller's
 * FxStateMemory supplies. Each effect kind pairs an engine size function with its placing
 * function, and Build runs the two around the allocation. Both must be given the same channels,
 * rate and line maximum, or the layout may not fit the bytes taken.
 */
#include "mixer/EffectStateBuild.h"

#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"
#include "mixer/EffectChain.h"

namespace {

const int kReverbTaps = 10;
const float kReverbTapGain = 0.9f;
const float kReverbDelayRatio = 0.78f;

// Lays a state out in fresh memory; place returns null when it does not fit.
template <typename Place>
void* Build(long long bytes, const FxStateMemory& memory, Place place) {
    // Checked while still 64 bits wide, before the cast to size_t; sizes from 1 to 2147483647
    // pass.
    if (bytes <= 0 || bytes > 0x7FFFFFFF) return nullptr;
    void* raw = memory.take(memory.context, static_cast<size_t>(bytes));
    if (!raw) return nullptr;
    void* state = place(raw, static_cast<size_t>(bytes));
    // Without a release function the memory stays with its provider, and the caller still gets
    // null.
    if (!state && memory.release) memory.release(memory.context, raw);
    return state;
}

}  // namespace

void* FxBuildState(short kind, const FxStateShape& shape, const FxStateMemory& memory) {
    const float rate = static_cast<float>(shape.rate);
    const short channels = static_cast<short>(shape.channels);
    switch (kind) {
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass:
        return Build(FilterStateSize(channels), memory,
                     [&](void* m, size_t bytes) { return FilterStatePlace(m, bytes, channels); });
    case kEffectFlange:
        return Build(ModDelaySizeFor(shape.flangeMax, channels, shape.rate), memory, [&](void* m, size_t bytes) {
            return ModDelayPlace(m, bytes, rate, channels, shape.flangeDepth, shape.flangeDelay, shape.flangeMax);
        });
    case kEffectDelay:
        return Build(EchoStateSizeFor(shape.delayMax, channels, shape.rate), memory, [&](void* m, size_t bytes) {
            return EchoStatePlace(m, bytes, shape.delayMax, channels, rate);
        });
    case kEffectReverb:
        // The tap count enters both the size and the layout, so both use the one constant.
        return Build(MultiTapStateSizeFor(shape.reverbMax, kReverbTaps, channels, shape.rate), memory,
                     [&](void* m, size_t bytes) {
                         return MultiTapStatePlace(m, bytes, rate, channels, kReverbTaps, kReverbTapGain, 1.0f,
                                                   shape.reverbMax, kReverbDelayRatio);
                     });
    default:
        return nullptr;
    }
}
