// XY automation: recording a take, playing it back at the right times and
// the editing passes, which must keep the list in time order.
#include <algorithm>

#include "BankFixture.h"
#include "mixer/LockedDWordArray.h"

namespace {

// A triple with this value in its position field is a change of state, not a pad position. Its
// flags then hold the preset in the high word and 3 for effects on in the low word, or 0 for off.
const DWORD S = kFxStateTriple;

// x goes into the high word and y into the low one. The cast comes before the shift because a WORD
// is promoted to int, where an x of 0x8000 or more would not fit after shifting.
DWORD Pos(WORD x, WORD y) { return (static_cast<DWORD>(x) << 16) | y; }

// Equal times count as ordered, which the edits rely on: a state and a position may share one
// time.
bool TimeOrdered(const FxTripleList& list) {
    return std::is_sorted(list.begin(), list.end(),
                          [](const FxTriple& a, const FxTriple& b) { return a.time < b.time; });
}

}  // namespace

// googletest finds this by looking in the namespace of the argument's type, so it has to stand
// outside the unnamed namespace. With it a failed comparison prints readable triples.
void PrintTo(const FxTriple& t, std::ostream* os) { *os << "(" << t.time << ", " << t.position << ", " << t.flags << ")"; }

namespace {

// Effects on (preset 0) from 500, position triples at 1000, 1500, 2500 and
// 3500, off at 3000.
FxTripleList Performance() {
    return {{500, S, 3}, {1000, Pos(1, 1), 0}, {1500, Pos(2, 2), 0}, {2500, Pos(3, 3), 0},
            {3000, S, 0}, {3500, Pos(4, 4), 0}};
}

}  // namespace

// Times in the clip count from the start of the range, so 1500 becomes 500. The state set at 500
// lies before the range and is written again at 0, ahead of the position with the same time, and
// an off state closes the clip at 1000.
TEST(AutomationEditing, CopyCarriesTheStateAtBothEnds) {
    const FxTripleList clip = FxCopyRange(Performance(), 1000, 2000);
    const FxTripleList expected = {{0, S, 3}, {0, Pos(1, 1), 0}, {500, Pos(2, 2), 0}, {1000, S, 0}};
    EXPECT_EQ(clip, expected);
}

// The boundary states stand one tick outside the range: off at 999, and back on at 2001 with the
// flags that were in force there. Without the second one the position at 2500 would play with the
// effects off.
TEST(AutomationEditing, CutLeavesAGapWithTheEffectsOff) {
    FxTripleList main = Performance();
    const FxTripleList clip = FxCutRange(main, 1000, 2000);
    EXPECT_EQ(clip.size(), 4u);
    const FxTripleList expected = {{500, S, 3}, {999, S, 0}, {2001, S, 3}, {2500, Pos(3, 3), 0},
                                   {3000, S, 0}, {3500, Pos(4, 4), 0}};
    EXPECT_EQ(main, expected);
}

// Deleting is the same cut with everything after it moved 1000 earlier: 2001 becomes 1001 and 2500
// becomes 1500.
TEST(AutomationEditing, DeleteMovesLaterTriplesBack) {
    FxTripleList main = Performance();
    FxDeleteRange(main, 1000, 2000, nullptr);
    EXPECT_TRUE(TimeOrdered(main));
    // The cut's boundary states (off just before, back on just after) close
    // the gap with the later triples.
    const FxTripleList expected = {{500, S, 3},         {999, S, 0}, {1001, S, 3},
                                   {1500, Pos(3, 3), 0}, {2000, S, 0}, {2500, Pos(4, 4), 0}};
    EXPECT_EQ(main, expected);
}

// Clip times are moved by the insert point, so 200 lands at 1200. What the recording already has
// at 1000 and 1500 stays and is merged in, the older triple first where times are equal, and
// triples after 2000 move on by 1000.
TEST(AutomationEditing, InsertKeepsTheRangeAndShiftsLaterTriples) {
    FxTripleList main = Performance();
    const FxTripleList clip = {{0, S, 3}, {200, Pos(9, 9), 0}, {1000, S, 0}};
    FxInsertClip(main, 1000, 2000, clip);
    EXPECT_TRUE(TimeOrdered(main));
    const FxTripleList expected = {{500, S, 3},  {1000, Pos(1, 1), 0}, {1000, S, 3},       {1200, Pos(9, 9), 0},
                                   {1500, Pos(2, 2), 0}, {2000, S, 0}, {3500, Pos(3, 3), 0}, {4000, S, 0},
                                   {4500, Pos(4, 4), 0}};
    EXPECT_EQ(main, expected);
}

// The take uses the recording's own times, so 1200 stays 1200 and its triples at 0 and 2600 are
// left out. The cut's boundary states at 999 and 2001 remain around it.
TEST(AutomationEditing, ReplaceTakesOnlyTheSourceInsideTheRange) {
    FxTripleList main = Performance();
    const FxTripleList take = {{0, S, 0}, {1200, Pos(7, 7), 0}, {1800, Pos(8, 8), 0}, {2600, Pos(5, 5), 0}};
    FxReplaceRange(main, 1000, 2000, take);
    EXPECT_TRUE(TimeOrdered(main));
    const FxTripleList expected = {{500, S, 3},          {999, S, 0},  {1200, Pos(7, 7), 0}, {1800, Pos(8, 8), 0},
                                   {2001, S, 3},         {2500, Pos(3, 3), 0}, {3000, S, 0},  {3500, Pos(4, 4), 0}};
    EXPECT_EQ(main, expected);
    FxTripleList unchanged = Performance();
    // An empty take leaves the recording as it was; the range is not even cut.
    FxReplaceRange(unchanged, 1000, 2000, {});
    EXPECT_EQ(unchanged, Performance());
}

TEST_F(BankTest, CutWithoutDestinationDropsTheRange) {
    CRealTimeDSPPresets* bank = NewBank();
    FxTriplesTo(Performance(), bank->GetMainRecording());
    bank->CutRecording(1000, 2000, nullptr);
    const FxTripleList main = FxTriplesFrom(bank->GetMainRecording());
    const FxTripleList expected = {{500, S, 3}, {999, S, 0}, {2001, S, 3}, {2500, Pos(3, 3), 0},
                                   {3000, S, 0}, {3500, Pos(4, 4), 0}};
    EXPECT_EQ(main, expected);
}

TEST_F(BankTest, RecordingKeepsXYElevenMillisecondsApart) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->SelectPreset(0);
    bank->StartRecording(0, 0x7FFFFFFF);
    EXPECT_EQ(g_Services.padCalls.back(), "source 0");
    FakeEnvironment::now = 1100;
    bank->EffectsOn();
    // In recording time these are 200, 205, 211, 216, 227 and 300. The gap is measured from the
    // last position kept: 205 is 5 after 200 and is dropped, 211 is 11 after and stays, 216 is 5
    // after 211 and is dropped.
    const DWORD times[] = {1200, 1205, 1211, 1216, 1227, 1300};
    for (DWORD t : times) {
        FakeEnvironment::now = t;
        bank->OnXY(512, 100);
    }
    bank->MergeTake(0, 0x7FFFFFFF);
    const FxTripleList expected = {{0, S, 0},         {100, S, 3},        {200, Pos(512, 100), 0},
                                   {211, Pos(512, 100), 0}, {227, Pos(512, 100), 0}, {300, Pos(512, 100), 0}};
    EXPECT_EQ(FxTriplesFrom(bank->GetMainRecording()), expected);
    // The pad's x drives the flange's LFO speed (0.05 .. 5 over 1024 pixels).
    const float width = bank->GetCurrentMaster()->m_slots[0].m_screenWidth;
    EXPECT_FLOAT_EQ(g_FxChain.slots[0].p[2], 0.05f + 4.95f * (512.0f / width));
}

// The window runs from 150 to 250. Effects on at 100 and the position at 300 fall outside it, so
// only the position at 200 reaches the take.
TEST_F(BankTest, RecordingHonoursItsWindow) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->StartRecording(150, 250);
    FakeEnvironment::now = 1100;
    bank->EffectsOn();  // t = 100: outside
    for (DWORD t : {1200u, 1300u}) {
        FakeEnvironment::now = t;
        bank->OnXY(10, 20);
    }
    EXPECT_EQ(FxTriplesFrom(bank->GetTake()), (FxTripleList{{200, Pos(10, 20), 0}}));
}

TEST_F(BankTest, PlaybackFromAnOffsetRebuildsTheStateThenPlaysInTime) {
    CRealTimeDSPPresets* bank = NewBank();
    // Preset 2 in the high word and the on flags in the low word.
    const DWORD preset2On = (2u << 16) | 3;
    FxTriplesTo({{0, S, 3}, {1000, Pos(100, 200), 0}, {4000, S, 0}, {6000, Pos(300, 400), 0}, {7000, S, preset2On},
                 {7500, Pos(50, 60), 0}},
                bank->GetMainRecording());
    FakeEnvironment::now = 10000;
    g_Services.padCalls.clear();
    bank->StartPlayback(5000);
    // At 5000 the last position is the one from 1000 and the effects have been off since 4000. The
    // pad gets that position while active and is then switched off, so the later state wins.
    EXPECT_EQ(g_Services.padCalls,
              (std::vector<std::string>{"source 1", "active 1", "position 100,200", "active 0"}));
    EXPECT_EQ(bank->IsEffectOn(), 0);

    g_Services.padCalls.clear();
    // The clock at 10000 stands for 5000 in the recording, so the triple at 6000 is due at 11000
    // and must not play one tick earlier.
    FakeEnvironment::now = 10999;
    bank->PlaybackTick();
    EXPECT_TRUE(g_Services.padCalls.empty());
    FakeEnvironment::now = 11000;
    bank->PlaybackTick();
    EXPECT_EQ(g_Services.padCalls, (std::vector<std::string>{"position 300,400"}));

    FakeEnvironment::now = 12000;
    bank->PlaybackTick();
    EXPECT_EQ(bank->GetCurrentIndex(), 2);
    EXPECT_EQ(bank->IsEffectOn(), 1);
    EXPECT_EQ(g_Services.selectedButtons.back(), 2);

    // XY input is ignored while the automation plays.
    const float before = g_FxChain.slots[0].p[0];
    bank->OnXY(0, 0);
    EXPECT_EQ(g_FxChain.slots[0].p[0], before);

    // The clock is now far past the last triple at 7500. A late tick must still play it, and the
    // next tick must not play it again.
    FakeEnvironment::now = 20000;
    bank->PlaybackTick();
    EXPECT_EQ(g_Services.padCalls.back(), "position 50,60");
    const size_t calls = g_Services.padCalls.size();
    FakeEnvironment::now = 30000;
    bank->PlaybackTick();  // nothing more plays
    EXPECT_EQ(g_Services.padCalls.size(), calls);
}

// With nothing to play, playback does not start and the pad goes back to source 0, the one
// recording uses, instead of staying locked on playback.
TEST_F(BankTest, PlaybackOfAnEmptyRecordingFreesThePad) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->ClearRecording();
    EXPECT_EQ(bank->HasRecording(), 0);
    bank->StartPlayback(0);
    EXPECT_EQ(bank->IsPlayingBack(), 0);
    EXPECT_EQ(g_Services.padCalls.back(), "source 0");
}
