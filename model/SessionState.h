#pragma once
// A snapshot of what a performance stores per tick, and the recorder that
// appends the differences between two snapshots as events.
#include "mfc/Object.h"

class CSessionEventTarget;
class CSessionList;

class CSessionState : public CObject {
    DECLARE_SERIAL(CSessionState)
public:
    CSessionState() { Reset(); }

    // The snapshot is never stored in a file.
    void Serialize(CArchive&) override {}

    // Values outside anything the song holds, so the first capture after a
    // reset differs in every control.
    void Reset();
    void Capture(CSessionEventTarget& song);
    void CopyFrom(const CSessionState& other);
    // Captures, then appends one event per value that differs from the
    // previous snapshot at the list's end (the ticks only grow).
    void RecordChanges(DWORD tick, CSessionEventTarget& song, const CSessionState& previous, CSessionList& list);

    float m_tempo;
    WORD m_deckState[16];
    SHORT m_deckPan[16];
    SHORT m_deckVolume[16];
    SHORT m_deckTranspose[16];
    SHORT m_crossfader;
    LONG m_leftTransformer;
    LONG m_rightTransformer;
};
