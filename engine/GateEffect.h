#pragma once
// Chopper effects: a repeating volume envelope (attack, hold, release,
// silence) over a whole sample object, and its accelerating variant. They
// work on the 32-bit samples as they are.
#include "engine/AudioObject.h"

// Durations in seconds; the first offset seconds of the envelope pass before
// the first frame. 4 for a destination of another format or a level outside
// 0 .. 1.
AudioError GateProcess(AudioObject* src, AudioObject* dst, float level, float attack, float hold, float release,
                       float silence, float offset);

// The period glides from the first to the last over the source (the last
// period's length before its end); attack (= release) and silence are
// fractions of each period. 4 unless the silence fraction lies in 0 .. 1 (1
// excluded), the attack fraction in (0, 0.5] and the level in 0 .. 1.
AudioError GateSweepProcess(AudioObject* src, AudioObject* dst, float level, float firstPeriod, float lastPeriod,
                            float attackFraction, float silenceFraction);
