// Snapping deck events of a range onto a grid within the bar.
#include "model/SessionList.h"

#include <vector>

void CSessionList::Quantize(int deck, DWORD from, DWORD to, DWORD grid, int) {
    if (IsEmpty() || grid == 0 || grid > TICKS_PER_BAR || deck < 0 || deck > kAllDecks) return;
    DWORD lastUnsnapped[16] = {}, lastSnapped[16] = {};
    for (POSITION pos = FindFirstActionEvent(); pos;) {
        CKorvelEvent* e = static_cast<CKorvelEvent*>(GetNext(pos));
        const int d = e->GetDeck();
        if (!e->IsDeckEvent() || d >= 16 || (deck != kAllDecks && d != deck)) continue;
        const DWORD t = e->GetTime();
        if (t > to) break;
        if (t < from) continue;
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
    }
    m_modified = 1;
}
