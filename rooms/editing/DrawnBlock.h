#pragma once
// A block painted on a lane with the timeline's draw tool, and its writing
// into the performance: a painted block replaces the deck's events of the
// range, an erased one (brush 7) cuts them. The performance keeps its end
// (a block painted past it moves the end on).
#include "mfc/WinTypes.h"

class CSessionList;

namespace timeline {

constexpr int kEraseBrush = 7;

// The state word a brush paints, or 0 for a brush that paints nothing.
WORD BrushStateWord(int brush);
// Appends the block's two events to `list`: the brush's state at tick 0 and
// "loaded, stopped" at endTick - startTick.
void MakeDrawnBlock(CSessionList& list, int brush, int deck, DWORD startTick, DWORD endTick);
// The gesture's end: the range made sound (negative ticks become 0, the end
// is the snapped-up tick less one), written into the performance.
void ApplyDrawnBlock(CSessionList& session, int brush, int deck, int startTick, int endTick);

}  // namespace timeline
