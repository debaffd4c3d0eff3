// Snapping deck events of a range onto a grid within the bar.
#include "model/SessionList.h"

#include <vector>

#include "model/SessionScan.h"

void CSessionList::Quantize(int deck, DWORD from, DWORD to, DWORD grid, int) {
    if (IsEmpty() || grid == 0 || grid > TICKS_PER_BAR || deck < 0 || deck > kAllDecks) return;
    DWORD lastUnsnapped[16] = {}, lastSnapped[16] = {};
    // Snapped events are taken out and put back in tick order: a snap can
    // move an event past other decks' events (or past the end marker).
    std::vector<CKorvelEvent*> snappedEvents;
    ForEachScanned(*this, [&](POSITION here, CKorvelEvent& event) {
        CKorvelEvent* e = &event;
        const int d = e->GetDeck();
        if (!e->IsDeckEvent() || d >= 16 || (deck != kAllDecks && d != deck)) return true;
        const DWORD t = e->GetTime();
        if (t > to) return false;
        if (t < from) return true;
        const DWORD barStart = t / TICKS_PER_BAR * TICKS_PER_BAR;
        const DWORD offset = t % TICKS_PER_BAR;
        // The first grid point whose threshold lies above the offset. An
        // offset past the last threshold (a grid that does not divide the
        // bar) is nearest to the next bar's start and snaps there.
        DWORD snapped = barStart + TICKS_PER_BAR;
        for (DWORD k = 0; k <= TICKS_PER_BAR / grid; ++k) {
            if (k * grid + grid / 2 > offset) {
                snapped = barStart + k * grid;
                break;
            }
        }
        if (t != 0 && snapped == lastSnapped[d]) snapped += t - lastUnsnapped[d];
        lastUnsnapped[d] = t;
        lastSnapped[d] = snapped;
        e->SetTime(snapped);
        snappedEvents.push_back(DetachAt(here));
        return true;
    });
    MergeSorted(snappedEvents);
    // The end marker goes behind the last event again (a list without one
    // gets none).
    const int before = GetCount();
    RemoveEndMarkers();
    if (GetCount() != before) AppendEndMarker();
    m_modified = 1;
}
