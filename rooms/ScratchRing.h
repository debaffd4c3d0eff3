#pragma once
// A scratch ring's position: pulses make one buffer of the scratch sound,
// and the position stays within 0..pulses whatever the ring reports.
#include "mfc/WinTypes.h"

// The position after a turn by delta; 0 (and no motion) without pulses.
inline LONG TurnRing(LONG position, LONG delta, LONG pulses)
{
    if (pulses <= 0) return 0;
    long long next = static_cast<long long>(position) + delta;
    if (next > pulses || next < 0) {
        next %= pulses;
        if (next < 0) next += pulses;
    }
    return static_cast<LONG>(next);
}

// The platter fraction the scratch controller moves to: the position over
// the pulses, negative while turning back, mirrored for a reversed side.
inline double RingFraction(LONG position, LONG delta, LONG pulses, bool reversed)
{
    double fraction = static_cast<double>(position) / pulses;
    if (delta < 0) fraction = -fraction;
    return reversed ? -fraction : fraction;
}
