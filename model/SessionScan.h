#pragma once
// The one rule every editing pass scans a performance by. The scan walks from
// the head: a punched-in list keeps no state event at tick 0, so its first
// action event can lie behind the volume, pan and transpose events of a
// range, and a deck's own events are taken wherever they stand. Only the
// leading tempo and scratch-setting events of a recording, in front of the
// first action event, stay out of every pass.
#include "model/SessionList.h"

class SessionScan {
public:
    explicit SessionScan(const CSessionList& list) : m_firstAction(list.FindFirstActionEvent()) {}
    // Asked for each event in list order from the head.
    bool Skips(POSITION here, const CKorvelEvent& e)
    {
        if (here == m_firstAction)
            m_leading = false;
        return m_leading && !e.IsDeckEvent();
    }

private:
    POSITION m_firstAction;
    bool m_leading = true;
};

// Calls visit(position, event) for each event the scan takes, in list order;
// visit may delete the event at its position and returns false to stop.
template <class Visit>
void ForEachScanned(CSessionList& list, Visit visit)
{
    SessionScan scan(list);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION here = pos;
        CKorvelEvent& e = *list.EventAt(here);
        list.GetNext(pos);
        if (!scan.Skips(here, e) && !visit(here, e))
            return;
    }
}
