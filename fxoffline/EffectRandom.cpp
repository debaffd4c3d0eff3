#include "fxoffline/EffectRandom.h"

namespace {
// The run-time library starts as if seeded with 1.
unsigned g_state = 1;
}  // namespace

void EffectSeedRandom(unsigned seed) { g_state = seed; }

int EffectRandom()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

double EffectRandomUnit() { return EffectRandom() / 32767.0; }
