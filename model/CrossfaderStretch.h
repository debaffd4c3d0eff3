#pragma once
// The crossfader's stretch: a position set by hand above the centre is
// scaled by 1.02 (up to 200) and the song keeps the scaled value, so setting
// what it holds again would scale it again. A drag therefore starts from
// the position before the stretch.
#include <cstdlib>

// What the song keeps for a position set by hand (positions outside 0..200
// are clamped where they are applied).
inline int CrossfaderStretch(int position)
{
    if (position <= 100)
        return position;
    const int scaled = position > 200 ? 200 : static_cast<int>(position * 1.02);
    return scaled > 200 ? 200 : scaled;
}

// The position that, set again, gives back `stored` (the nearest one, the
// lower on a tie, where the stretch skips `stored`).
inline int CrossfaderBeforeStretch(int stored)
{
    if (stored <= 100)
        return stored;
    int best = 100;
    for (int position = 101; position <= 200; ++position)
        if (std::abs(CrossfaderStretch(position) - stored) < std::abs(CrossfaderStretch(best) - stored))
            best = position;
    return best;
}
