#pragma once
// The track lights of the Remixing Studio and what goes with them (mode
// lamps, turntable side lamps, crossfader, transformer buttons): which frame
// set a deck's display state uses, the hardware controller's deck light
// mask, the light chaser, and which parts an update or a full redraw paints.
// The renderer supplies the painting through TrackLightPainter.
#include "mfc/WinTypes.h"
#include "model/SongSnapshot.h"

namespace tracklights {

constexpr int kDecks = 16;
// Words of the display-state record used here besides the deck states.
enum : int {
    kHoldLampWord = 40,
    kLatchLampWord = 43,
    kTurntable0Spin = 141,  // decks 8-15
    kTurntable1Spin = 142,  // decks 0-7
    kCrossfaderWord = 143,
    kTransformer0Word = 144,
    kTransformer1Word = 145,
};

// First skin item of the frame set that draws display state `state`; 0 for a
// value outside 1..9 (nothing is drawn).
int FrameSetFirstItem(int state);
// The controller's light of a deck is on in states 1, 2, 4, 5, 8 and 9.
bool IsControllerLightOn(int state);
// Bit i for each deck i whose light is on; 0 unless the song is playing or
// being read or written.
WORD ControllerLightMask(const SHORT* deckStates, bool songActive);

// One step of the light chaser: the light at the old position goes back to
// the states-3-and-7 set, the position advances (wrapping at 16), and the new
// position is lit with the mode's set; mode 0 takes the new position's low
// two bits as its mode.
struct ChaserStep {
    int clearedDeck;
    int litDeck;
    int litFirstItem;
};
ChaserStep StepChaser(int& position, int mode);

// What the renderer draws for the two algorithms below.
class TrackLightPainter {
public:
    virtual ~TrackLightPainter() = default;
    virtual void DrawLight(int deck, int state) = 0;
    virtual void DrawModeLamp(int word, bool lit) = 0;  // word 40 or 43
    virtual void DrawSideLamps(int turntable, bool on) = 0;
    virtual void SetTurntableScratch(int turntable, int value) = 0;
    virtual void SendControllerLights() = 0;
    virtual void DrawCrossfader() = 0;
    virtual void DrawTransformer(int side, bool on) = 0;
    virtual void DrawMacroButtonsUp() = 0;
};

// What the song and the scratch controller say at the time of drawing.
struct LightConditions {
    // Punch-in is on and the deck is not enabled for it: its light is left alone.
    bool punchExcluded[kDecks] = {};
    // A nonzero scratch speed on turntable 0 / 1.
    bool scratching[2] = {};
};

// Draws what differs from `previous` (which is not brought up to date) and
// turns the side lamps on or off by which sides have playing decks.
void UpdateTrackLights(SongSnapshot& current, const SongSnapshot& previous, const LightConditions& conditions,
                       TrackLightPainter& painter);
// Both turntables' spin flags off (a full redraw starts so, frozen or not).
void ClearSpinFlags(SongSnapshot& current);
// Draws every light, the macro buttons, the hold lamp, both sides' lamps,
// the crossfader and the transformers from `current`.
void RedrawAllTrackLights(SongSnapshot& current, const LightConditions& conditions, TrackLightPainter& painter);

}  // namespace tracklights
