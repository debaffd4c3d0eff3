#pragma once
// The two scratch decks (turntables): their settings and the state of each
// hand on them. Deck 0 is the left side (bus A), deck 1 the right (bus B).
#include "mfc/Object.h"

class CSessionList;

class CScratchController : public CObject {
public:
    static constexpr int kDecks = 2;

    CScratchController() { SetFactoryDefaults(); }

    void SetFactoryDefaults();

    // Signed speed of a deck's platter; 0 while the deck is not scratched.
    double GetScratchSpeed(int deck) const { return m_speed[deck & 1]; }
    void SetScratchSpeed(int deck, double speed) { m_speed[deck & 1] = speed; }
    BOOL IsScratching(int deck) const { return m_scratching[deck & 1]; }
    // Lets go of a deck: it stops scratching and plays on at normal speed.
    void Release(int deck, DWORD tick);
    void SetScratching(int deck, BOOL on) { m_scratching[deck & 1] = on ? 1 : 0; }

    // Scratch gestures are appended to a performance from a start tick on.
    void BeginEventRecording(CSessionList* list, DWORD tick);
    void EndEventRecording();
    CSessionList* GetRecordingList() const { return m_recordingList; }

    int m_muteTracksOnScratch = 0;

private:
    double m_speed[kDecks] = {};
    BOOL m_scratching[kDecks] = {};
    CSessionList* m_recordingList = nullptr;
    DWORD m_recordingStart = 0;
};

extern CScratchController g_ScratchController;
