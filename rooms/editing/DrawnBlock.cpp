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

namespace {

// The tick of the end marker that closes the performance, or 0 when none does.
DWORD MarkedEnd(const CSessionList& session)
{
    if (session.IsEmpty()) return 0;
    const CKorvelEvent* last = session.EventAt(session.GetTailPosition());
    return last->IsEndMarker() ? last->GetTime() : 0;
}

// The passes put the marker back 10 ticks after the last event; a take that
// ran on after its last event keeps its own end instead.
void KeepEnd(CSessionList& session, DWORD end)
{
    if (end <= session.GetEndTick()) return;
    session.RemoveEndMarkers();
    session.InsertSorted(new CKorvelEvent(end, SessionEventType::Tempo, 0.0), 0, 0);
}

}  // namespace

void ApplyDrawnBlock(CSessionList& session, int brush, int deck, int startTick, int endTick)
{
    if (deck < 0 || deck >= 16) return;
    if (startTick < 0) startTick = 0;
    endTick -= 1;
    if (endTick < 0) endTick = 0;
    const DWORD from = static_cast<DWORD>(startTick), to = static_cast<DWORD>(endTick);
    const DWORD end = MarkedEnd(session);
    CSessionList drawn;
    MakeDrawnBlock(drawn, brush, deck, from, to);
    if (brush == kEraseBrush)
        session.CutRange(deck, &drawn, from, to);
    else
        session.ReplaceRange(deck, &drawn, from, to);
    drawn.Clear();
    KeepEnd(session, end);
}

}  // namespace timeline
