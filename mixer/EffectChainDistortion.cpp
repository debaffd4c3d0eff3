// The distortion slot: stateless, drive P1, level P2, mode P3.
#include "mixer/EffectChainState.h"

#include "engine/DistortionEffect.h"

int FxRunDistortion(const float* p, AudioObject* input, AudioObject* output) {
    return DistortionEffectProcess(input, output, p[0], p[1], FxParamToShort(p[2]));
}
