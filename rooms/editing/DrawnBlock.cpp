#include "rooms/editing/DrawnBlock.h"

#include "model/KorvelEvent.h"
#include "model/SessionList.h"

namespace timeline {

WORD BrushStateWord(int brush)
{
    switch (brush) {
    case 1: return 0x111;  // playing, key held, loaded
    case 2: return 0x103;  // playing, latched, loaded
    case 4: return 0x10B;  // playing, latched, transposed, loaded
    case 5: return 0x115;  // playing, key held, suspended bit, loaded
    case kEraseBrush: return DeckLoaded;
    default: return 0;
    }
}

void MakeDrawnBlock(CSessionList& list, int brush, int deck, DWORD startTick, DWORD endTick)
{
    const WORD word = BrushStateWord(brush);
    if (!word) return;
    list.InsertSorted(new CKorvelEvent(0, SessionEventType::DeckState, static_cast<WORD>(deck), word), 0, 0);
    list.InsertSorted(new CKorvelEvent(endTick - startTick, SessionEventType::DeckState, static_cast<WORD>(deck), DeckLoaded),
                      0, 0);
}

void ApplyDrawnBlock(CSessionList& session, int brush, int deck, int startTick, int endTick)
{
    if (deck < 0 || deck >= 16) return;
    if (startTick < 0) startTick = 0;
    endTick -= 1;
    if (endTick < 0) endTick = 0;
    const DWORD from = static_cast<DWORD>(startTick), to = static_cast<DWORD>(endTick);
    CSessionList drawn;
    MakeDrawnBlock(drawn, brush, deck, from, to);
    if (brush == kEraseBrush)
        session.CutRange(deck, &drawn, from, to);
    else
        session.ReplaceRange(deck, &drawn, from, to);
    drawn.Clear();
}

}  // namespace timeline
