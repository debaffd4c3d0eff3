#pragma once
// The screen renderer as the studio core sees it (a minimal declaration of
// the fields and calls the core uses; the renderer itself lives with the
// screens). Every caller tests g_pSongUI for null first.
#include "mfc/WinTypes.h"

class CTrk;
class CXYPad;
struct SongSnapshot;

// The room shown by the renderer; 0 is the Remixing Studio.
typedef WORD RoomCode;
enum : WORD { kRoomRemixingStudio = 0 };

class CSongUI {
public:
    RoomCode m_room = kRoomRemixingStudio;
    // The Remixing Studio's XY pad; null until that room has created it.
    CXYPad* m_pXYPad = nullptr;
    // Drawing is frozen (nothing is drawn while set).
    BOOL m_bFrozen = FALSE;

    // Title display of the skin.
    int DrawTitleText(LPCTSTR text);
    void DrawTitleTextCentered(LPCTSTR text);

    // Turns off the 12 SWEV preset buttons, selects the preset of the index
    // in the bank when it is not the current one, and lights its button.
    void SelectFxPreset(short index);

    // The song's MIDI-delay values, copied in while the song is shown.
    double m_midiDelayFloat = 0.0;
    SHORT m_midiDelayWord = 0;

    // What the song draws (each draws only in its room and when not frozen).
    void ShowTrackInfo(CTrk* track);
    void ShowTrackName(LPCTSTR name);
    void DrawPanKnob(int pan);
    void DrawVolumeKnob(int volume);
    void DrawPitchKnob(int transpose);
    void DrawTempo(float bpm);
    void DrawCrossfader();
    void DrawRemixButtonDown(int button);
    void LoadSongDisplayState(const SongSnapshot& state);
    void UpdateTrackLights();
    void RedrawAllTrackLights();
    void ShowRemixRoom();
    void ResetTransportDisplay();
    void ResetDisplayState();
    void SetTrackState(int track, int state);
    int GetTrackState(int track);
    void DrawTrackLight2(int track);
    void DrawTrackLight3(int track);
    void DrawTrackLight6(int track);
    void DrawTrackLight8(int track);
    void DrawStereoMeters(LONG left, LONG right);
    void AnimateTurntable(int turntable);
    void SetTurntableScratch(int turntable, double speed);
    void DrawPositionCounter(DWORD tick);
    void DrawBeatPulse(int beat);
    void DrawBarPulse(int bar);
};

// The global renderer; null early in start-up and after shutdown.
extern CSongUI* g_pSongUI;
