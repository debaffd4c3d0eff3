/*
 * Decides which lamps to paint from the display-state record and leaves the painting to a
 * TrackLightPainter. UpdateTrackLights paints what differs between two snapshots;
 * RedrawAllTrackLights paints from one snapshot without comparing. Both write the two spin flags
 * back into the current snapshot, so it is output as well as input. Decks 0-7 drive turntable 1
 * and decks 8-15 drive turntable 0.
 */
#include "render/TrackLights.h"

namespace tracklights {
namespace {

// First items of the seven frame sets, by display state 1..9.
const int kFirstItemOfState[10] = {0, 24, 40, 8, 56, 72, 88, 8, 104, 40};

// State 4 counts here but not in the redraw test, so a side whose only playing deck is in state 4
// is switched on by the first update after a redraw.
bool LightsSideInUpdate(int state) { return state == 1 || state == 2 || state == 4 || state == 5; }
bool LightsSideInRedraw(int state) { return state == 1 || state == 2 || state == 5; }

// Turns one turntable's side lamps on or off when its spin flag disagrees.
void FollowSide(SongSnapshot& current, int turntable, bool active, TrackLightPainter& painter)
{
    // A reference into the snapshot: the stored flag keeps the next update from painting the same
    // lamps again.
    SHORT& spin = current.values[turntable == 0 ? kTurntable0Spin : kTurntable1Spin];
    if (spin == 0 && active) {
        painter.SetTurntableScratch(turntable, 1);
        spin = 1;
        painter.DrawSideLamps(turntable, true);
    } else if (spin == 1 && !active) {
        painter.SetTurntableScratch(turntable, 0);
        spin = 0;
        painter.DrawSideLamps(turntable, false);
    }
}

}  // namespace

// States 2 and 9 share item 40, and states 3 and 7 share item 8.
int FrameSetFirstItem(int state) { return state >= 1 && state <= 9 ? kFirstItemOfState[state] : 0; }

bool IsControllerLightOn(int state)
{
    return state == 1 || state == 2 || state == 4 || state == 5 || state == 8 || state == 9;
}

WORD ControllerLightMask(const SHORT* deckStates, bool songActive)
{
    WORD mask = 0;
    if (!songActive) return mask;
    for (int deck = 0; deck < kDecks; ++deck)
        if (IsControllerLightOn(deckStates[deck])) mask |= WORD(1u << deck);
    return mask;
}

ChaserStep StepChaser(int& position, int mode)
{
    ChaserStep step{};
    step.clearedDeck = position;
    position = (position + 1) % kDecks;
    // From position 15 in mode 0, deck 15 is cleared, the position wraps to 0, its low bits give
    // 0, and the final branch picks item 72.
    if (mode == 0) mode = position & 3;  // the chaser cycles through the sets by itself
    step.litDeck = position;
    step.litFirstItem = mode == 1 ? 56 : mode == 2 ? 40 : mode == 3 ? 24 : 72;
    return step;
}

void UpdateTrackLights(SongSnapshot& current, const SongSnapshot& previous, const LightConditions& conditions,
                       TrackLightPainter& painter)
{
    const SHORT* now = current.values;
    const SHORT* before = previous.values;
    bool changed = false, sideA = false, sideB = false;
    for (int deck = 0; deck < kDecks; ++deck) {
        if (now[deck] != before[deck]) {
            // Set before the punch-in test, so the controller is sent its lights even if the
            // screen light is left alone.
            changed = true;
            if (conditions.punchExcluded[deck]) continue;
            painter.DrawLight(deck, now[deck]);
        }
        if (LightsSideInUpdate(now[deck])) (deck < 8 ? sideA : sideB) = true;
    }
    if (changed) painter.SendControllerLights();
    if (now[kHoldLampWord] != before[kHoldLampWord]) painter.DrawModeLamp(kHoldLampWord, now[kHoldLampWord] != 0);
    // The indexes cross because turntable 0 belongs to side B. Scratching keeps a side lit without
    // a playing deck.
    if (conditions.scratching[0]) sideB = true;
    if (conditions.scratching[1]) sideA = true;
    FollowSide(current, 1, sideA, painter);
    FollowSide(current, 0, sideB, painter);
    if (now[kLatchLampWord] != before[kLatchLampWord])
        painter.DrawModeLamp(kLatchLampWord, now[kLatchLampWord] != 0);
    if (now[kCrossfaderWord] != before[kCrossfaderWord]) painter.DrawCrossfader();
    if (now[kTransformer0Word] != before[kTransformer0Word]) painter.DrawTransformer(0, now[kTransformer0Word] != 0);
    if (now[kTransformer1Word] != before[kTransformer1Word]) painter.DrawTransformer(1, now[kTransformer1Word] != 0);
}

void ClearSpinFlags(SongSnapshot& current)
{
    current.values[kTurntable0Spin] = 0;
    current.values[kTurntable1Spin] = 0;
}

void RedrawAllTrackLights(SongSnapshot& current, const LightConditions& conditions, TrackLightPainter& painter)
{
    // The loop below only sets flags, so old ones must be cleared first.
    ClearSpinFlags(current);
    SHORT* now = current.values;
    for (int deck = 0; deck < kDecks; ++deck) {
        if (conditions.punchExcluded[deck]) continue;
        painter.DrawLight(deck, now[deck]);
        if (LightsSideInRedraw(now[deck])) now[deck < 8 ? kTurntable1Spin : kTurntable0Spin] = 1;
    }
    painter.DrawMacroButtonsUp();
    painter.DrawModeLamp(kHoldLampWord, now[kHoldLampWord] != 0);
    painter.DrawSideLamps(1, now[kTurntable1Spin] == 1);
    painter.DrawSideLamps(0, now[kTurntable0Spin] == 1);
    painter.SetTurntableScratch(1, now[kTurntable1Spin] != 0);
    painter.SetTurntableScratch(0, now[kTurntable0Spin] != 0);
    painter.DrawCrossfader();
    painter.DrawTransformer(0, now[kTransformer0Word] != 0);
    painter.DrawTransformer(1, now[kTransformer1Word] != 0);
}

}  // namespace tracklights
