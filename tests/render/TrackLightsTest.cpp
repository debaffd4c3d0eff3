// Track lights: frame sets by display state, the controller's light mask,
// the chaser, and what an update and a full redraw paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/TrackLights.h"

using namespace tracklights;

namespace {

// Records every painting call as a short line.
class RecordingPainter : public TrackLightPainter {
public:
    std::vector<std::string> calls;
    void DrawLight(int deck, int state) override { Add("light " + std::to_string(deck) + " " + std::to_string(state)); }
    void DrawModeLamp(int word, bool lit) override { Add("lamp " + std::to_string(word) + (lit ? " on" : " off")); }
    void DrawSideLamps(int t, bool on) override { Add("side " + std::to_string(t) + (on ? " on" : " off")); }
    void SetTurntableScratch(int t, int value) override { Add("spin " + std::to_string(t) + " " + std::to_string(value)); }
    void SendControllerLights() override { Add("controller"); }
    void DrawCrossfader() override { Add("crossfader"); }
    void DrawTransformer(int side, bool on) override { Add("transformer " + std::to_string(side) + (on ? " on" : " off")); }
    void DrawMacroButtonsUp() override { Add("macros"); }

private:
    void Add(const std::string& call) { calls.push_back(call); }
};

// Both records as the constructor leaves them.
SongSnapshot ResetRecord()
{
    SongSnapshot s;
    for (int i = 0; i <= 32; ++i) s.values[i] = 6;
    s.values[kCrossfaderWord] = 100;
    return s;
}

using Calls = std::vector<std::string>;

}  // namespace

TEST(TrackLights, FrameSetOfEveryState)
{
    const int firstItems[] = {0, 24, 40, 8, 56, 72, 88, 8, 104, 40, 0};
    for (int state = 0; state <= 10; ++state)
        EXPECT_EQ(FrameSetFirstItem(state), firstItems[state]) << state;
    EXPECT_EQ(FrameSetFirstItem(-1), 0);
}

TEST(TrackLights, ControllerMask)
{
    SHORT states[kDecks];
    std::fill(std::begin(states), std::end(states), SHORT(7));
    states[0] = 1;
    states[9] = 1;
    EXPECT_EQ(ControllerLightMask(states, true), 0x0201);
    EXPECT_EQ(ControllerLightMask(states, false), 0);
    // Every state that lights the controller, one deck each.
    const SHORT lit[] = {1, 2, 4, 5, 8, 9}, dark[] = {0, 3, 6, 7, 10, -1};
    for (int i = 0; i < 6; ++i) {
        states[i] = lit[i];
        states[i + 8] = dark[i];
    }
    states[9] = 7;
    EXPECT_EQ(ControllerLightMask(states, true), 0x003F);
    states[15] = 9;
    EXPECT_EQ(ControllerLightMask(states, true), 0x803F);
}

TEST(TrackLights, ChaserSteps)
{
    struct Row {
        int position, mode;
        ChaserStep step;
        int after;
    };
    const Row rows[] = {
        {2, 0, {2, 3, 24}, 3},   // mode 0 takes the new position's low bits: 3 AND 3 = 3
        {3, 0, {3, 4, 72}, 4},   // 4 AND 3 = 0: "any other mode"
        {4, 0, {4, 5, 56}, 5},   // 5 AND 3 = 1
        {5, 0, {5, 6, 40}, 6},   // 6 AND 3 = 2
        {15, 0, {15, 0, 72}, 0}, // wraps at 16
        {15, 1, {15, 0, 56}, 0},
        {4, 2, {4, 5, 40}, 5},
        {4, 3, {4, 5, 24}, 5},
        {4, 9, {4, 5, 72}, 5},
    };
    for (const Row& row : rows) {
        int position = row.position;
        const ChaserStep step = StepChaser(position, row.mode);
        EXPECT_EQ(step.clearedDeck, row.step.clearedDeck) << row.position << "/" << row.mode;
        EXPECT_EQ(step.litDeck, row.step.litDeck) << row.position << "/" << row.mode;
        EXPECT_EQ(step.litFirstItem, row.step.litFirstItem) << row.position << "/" << row.mode;
        EXPECT_EQ(position, row.after);
    }
}

TEST(TrackLights, UpdateWithNothingChangedPaintsNothing)
{
    SongSnapshot current = ResetRecord(), previous = ResetRecord();
    RecordingPainter painter;
    UpdateTrackLights(current, previous, {}, painter);
    EXPECT_EQ(painter.calls, Calls{});
}

TEST(TrackLights, UpdateDrawsOnlyChangedDecksAndFollowsTheSides)
{
    SongSnapshot previous = ResetRecord(), current = ResetRecord();
    current.values[3] = 9;   // selected, loaded: changed
    current.values[12] = 1;  // playing with key held: changed, lights side B
    RecordingPainter painter;
    UpdateTrackLights(current, previous, {}, painter);
    EXPECT_EQ(painter.calls, (Calls{"light 3 9", "light 12 1", "controller", "spin 0 1", "side 0 on"}));
    EXPECT_EQ(current.values[kTurntable0Spin], 1);
    EXPECT_EQ(current.values[kTurntable1Spin], 0);

    // The previous copy is not brought up to date: a second update draws the
    // same decks again, but the side lamps are already on.
    painter.calls.clear();
    UpdateTrackLights(current, previous, {}, painter);
    EXPECT_EQ(painter.calls, (Calls{"light 3 9", "light 12 1", "controller"}));

    // Deck 12 stops (as the previous copy now says): side B goes dark.
    previous = current;
    current.values[12] = 7;
    painter.calls.clear();
    UpdateTrackLights(current, previous, {}, painter);
    EXPECT_EQ(painter.calls, (Calls{"light 12 7", "controller", "spin 0 0", "side 0 off"}));
}

TEST(TrackLights, UpdateCountsUnchangedPlayingDecksAndStateFourForTheSides)
{
    SongSnapshot previous = ResetRecord();
    previous.values[2] = 4;  // latched and transposed, unchanged
    SongSnapshot current = previous;
    RecordingPainter painter;
    UpdateTrackLights(current, previous, {}, painter);
    EXPECT_EQ(painter.calls, (Calls{"spin 1 1", "side 1 on"}));
}

TEST(TrackLights, UpdateLeavesPunchExcludedDecksAlone)
{
    SongSnapshot previous = ResetRecord();
    previous.values[9] = 2;  // unchanged and excluded: still counts for side B
    SongSnapshot current = previous;
    current.values[1] = 1;   // changed and excluded: not drawn, does not count for side A
    current.values[5] = 7;   // changed, enabled: drawn
    LightConditions conditions;
    conditions.punchExcluded[1] = true;
    conditions.punchExcluded[9] = true;
    RecordingPainter painter;
    UpdateTrackLights(current, previous, conditions, painter);
    EXPECT_EQ(painter.calls, (Calls{"light 5 7", "controller", "spin 0 1", "side 0 on"}));
}

TEST(TrackLights, UpdateScratchingLightsTheOtherSide)
{
    struct Row {
        bool scratch0, scratch1;
        Calls calls;
    };
    const Row rows[] = {
        {true, false, {"spin 0 1", "side 0 on"}},  // turntable 0 serves decks 8-15
        {false, true, {"spin 1 1", "side 1 on"}},
        {true, true, {"spin 1 1", "side 1 on", "spin 0 1", "side 0 on"}},
    };
    for (const Row& row : rows) {
        SongSnapshot previous = ResetRecord(), current = ResetRecord();
        LightConditions conditions;
        conditions.scratching[0] = row.scratch0;
        conditions.scratching[1] = row.scratch1;
        RecordingPainter painter;
        UpdateTrackLights(current, previous, conditions, painter);
        EXPECT_EQ(painter.calls, row.calls) << row.scratch0 << row.scratch1;
    }
}

TEST(TrackLights, UpdateDrawsChangedLampsCrossfaderAndTransformersInOrder)
{
    SongSnapshot previous = ResetRecord(), current = ResetRecord();
    current.values[kHoldLampWord] = 1;
    current.values[kLatchLampWord] = 1;
    current.values[kCrossfaderWord] = 150;
    current.values[kTransformer0Word] = 1;
    previous.values[kTransformer1Word] = 1;
    RecordingPainter painter;
    UpdateTrackLights(current, previous, {}, painter);
    EXPECT_EQ(painter.calls,
              (Calls{"lamp 40 on", "lamp 43 on", "crossfader", "transformer 0 on", "transformer 1 off"}));
}

TEST(TrackLights, RedrawAllPaintsEverythingAndIgnoresStateFourForTheSides)
{
    SongSnapshot current = ResetRecord();
    current.values[0] = 4;   // lights side A in an update, not here
    current.values[8] = 5;   // lights side B
    current.values[kTurntable1Spin] = 1;  // reset by the redraw
    current.values[kHoldLampWord] = 1;
    current.values[kLatchLampWord] = 1;   // not drawn here
    current.values[kTransformer1Word] = 1;
    LightConditions conditions;
    conditions.punchExcluded[15] = true;
    conditions.scratching[1] = true;  // the scratch controller is not asked here
    RecordingPainter painter;
    RedrawAllTrackLights(current, conditions, painter);

    Calls expected;
    for (int deck = 0; deck < 15; ++deck)
        expected.push_back("light " + std::to_string(deck) + " " + std::to_string(current.values[deck]));
    for (const char* call : {"macros", "lamp 40 on", "side 1 off", "side 0 on", "spin 1 0", "spin 0 1", "crossfader",
                             "transformer 0 off", "transformer 1 on"})
        expected.push_back(call);
    EXPECT_EQ(painter.calls, expected);
    EXPECT_EQ(current.values[kTurntable1Spin], 0);
    EXPECT_EQ(current.values[kTurntable0Spin], 1);
}
