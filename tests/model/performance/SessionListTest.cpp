/*
 * Checks CSessionList: sorted insertion, seeking, tick-to-time conversion, end markers, and
 * playback into a FakeSong. Fill turns items written as "tick:type:deck:value" into events and
 * Text turns events back into such items, so an expectation shows the whole list; a value after
 * "=" is a real number. Playback tests compare song.Calls(), the calls in the order they were
 * made. They use SeekTick to choose the start, since PlayUntil carries on from the current event,
 * and ClearStopAtEnd to keep the last event from adding an End call.
 */
#include "model/PerformanceSwitches.h"
#include "model/SessionList.h"

#include "FakeSong.h"
#include "ListText.h"
#include "RecordBytes.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace list_text;
using namespace record_test;

// In mode 0 the last argument picks the side among events of the same tick: with 1 the new 480:1:9
// goes ahead of 480:1:1, with 0 it follows 480:1:2.
TEST(SessionList, InsertSortedPlacesByTickModeAndSide) {
    const struct {
        const char* list;
        const char* event;
        int mode, before;
        const char* expected;
    } cases[] = {
        {"0:1:0:1 480:1:1:1 480:1:2:1 960:1:3:1", "480:1:9:1", 0, 1, "0:1:0:0x1 480:1:9:0x1 480:1:1:0x1 480:1:2:0x1 960:1:3:0x1"},
        {"0:1:0:1 480:1:1:1 480:1:2:1 960:1:3:1", "480:1:9:1", 0, 0, "0:1:0:0x1 480:1:1:0x1 480:1:2:0x1 480:1:9:0x1 960:1:3:0x1"},
        {"0:1:0:1", "5000:1:9:1", 0, 0, "0:1:0:0x1 5000:1:9:0x1"},
        // Mode 1 without action events: behind the leading tempo of its
        // tick, still in tick order.
        {"0:2:0=120 100:2:0=130", "0:3:1:64", 1, 1, "0:2:0=120 0:3:1:0x40 100:2:0=130"},
        {"0:2:0=120 100:2:0=0", "2000:3:1:64", 1, 1, "0:2:0=120 100:2:0=0 2000:3:1:0x40"},
        // Mode 1 starts behind the leading tempo and scratch settings.
        {"0:2:0=120 0:6:3:5 0:1:0:0x101", "0:3:1:64", 1, 1, "0:2:0=120 0:6:3:0x5 0:3:1:0x40 0:1:0:0x101"},
    };
    for (const auto& c : cases) {
        OwnedList list, one;
        Fill(list, c.list);
        Fill(one, c.event);
        CKorvelEvent* event = static_cast<CKorvelEvent*>(one.RemoveHead());
        list.InsertSorted(event, c.mode, c.before);
        EXPECT_EQ(Text(list), c.expected) << c.list << " + " << c.event;
        EXPECT_TRUE(list.IsModified());
    }
}

TEST(SessionList, SeekTickPicksTheCurrentEvent) {
    OwnedList list;
    Fill(list, "100:1:0:1 2000:1:1:1 3000:1:2:1");
    const struct {
        DWORD tick, current;
    } cases[] = {{0, 100}, {101, 2000}, {2000, 2000}, {2999, 3000}, {5000, 100}};
    // SeekTick takes the first event at or after the tick, so 101 gives 2000. Past the last event,
    // as with 5000, it goes back to the first one, at 100.
    for (const auto& c : cases) {
        list.SeekTick(c.tick);
        ASSERT_TRUE(list.GetCurrent());
        EXPECT_EQ(list.GetCurrent()->GetTime(), c.current) << c.tick;
    }
    OwnedList empty;
    empty.SeekTick(0);
    EXPECT_FALSE(empty.GetCurrent());
}

// A beat is 480 ticks. In the second case 480 ticks at 120 BPM last 500 ms and the next 480 at 60
// BPM last 1000 ms, together 1500.
TEST(SessionList, TimingAcrossTempoChanges) {
    const struct {
        const char* list;
        DWORD tick;
        LONG ms;
    } cases[] = {
        {"0:2:0=120 1000:1:0:1", 960, 1000},
        {"0:2:0=120 480:2:0=60 1000:1:0:1", 960, 1500},
        {"0:1:0:1 1000:1:0:1", 960, 1000},         // 120 BPM before any tempo event
        {"0:2:0=120 480:1:0:1", 960, 500},         // beyond the last event: its time
        {"0:2:0=60 480:2:0=0 960:1:0:1", 960, 2000},  // an end marker inside keeps the last tempo
        {"", 960, 0},
    };
    for (const auto& c : cases) {
        OwnedList list;
        Fill(list, c.list);
        EXPECT_EQ(list.TickToMilliseconds(c.tick), c.ms) << c.list;
    }
}

TEST(SessionList, LengthAndRenderSize) {
    const struct {
        const char* list;
        float startTempo;
        double seconds;
    } cases[] = {
        {"10:2:0=0", 120.0f, 1.0},                               // the minimum
        {"0:2:0=120 1920:1:0:1 1930:2:0=0", 90.0f, 1930 / 480.0 * 0.5},
        {"0:2:0=60 960:2:0=0 5000:1:0:1", 120.0f, 2.0},          // stops at the end marker
        {"0:2:0=120 960:2:0=0", 0.0f, 1.0},                      // no start tempo: nothing divides by zero
        {"", 120.0f, 0.0},
    };
    for (const auto& c : cases) {
        OwnedList list;
        Fill(list, c.list);
        EXPECT_DOUBLE_EQ(list.GetLengthSeconds(c.startTempo), c.seconds) << c.list;
    }
    OwnedList list;
    Fill(list, "0:2:0=120 1920:1:0:1 1930:2:0=0");
    // 44100 * 1930 / 960 * 2 is 177318.75, cut to 177318 before the last argument doubles it to
    // 354636. Doubling before the cut would give 354637.
    EXPECT_EQ(list.GetRenderSize(120.0f, 44100, 2, 1), DWORD(44100 * (1930 / 960.0) * 2) * 2);
    EXPECT_EQ(list.GetRenderSize(120.0f, 44100, 2, 0), DWORD(44100 * (1930 / 960.0) * 2));
}

TEST(SessionList, EndMarkersContentAndCopies) {
    OwnedList list;
    Fill(list, "0:2:0=120 0:1:0:0x101 100:2:0=0 500:1:0:0x100");
    EXPECT_TRUE(list.HasContent());
    // With the marker at 100 gone, the event at 500 is last and the new marker goes ten ticks
    // behind it, at 510. The second append finds a marker already there and adds nothing.
    list.RemoveEndMarkers();
    list.AppendEndMarker();
    list.AppendEndMarker();
    EXPECT_EQ(Text(list), "0:2:0=120 0:1:0:0x101 500:1:0:0x100 510:2:0=0");
    EXPECT_TRUE(list.SetStartTempo(96.0f));
    EXPECT_EQ(list.EventAt(list.GetHeadPosition())->GetValue(), 96.0);

    OwnedList copy;
    copy.CopyFrom(list);
    EXPECT_EQ(Text(copy), Text(list));
    // Both ends of the range count: the two events at 0 and the one at 500 go, the marker at 510
    // stays.
    EXPECT_EQ(copy.DeleteRange(0, 500), 3);
    EXPECT_EQ(Text(copy), "510:2:0=0");
    EXPECT_TRUE(copy.IsBlank() == FALSE);
    copy.DeleteRange(0, 600);
    copy.AppendEndMarker();
    EXPECT_EQ(copy.GetCount(), 0);

    // A list copied onto itself keeps its events.
    const std::string before = Text(list);
    list.CopyFrom(list);
    EXPECT_EQ(Text(list), before);

    OwnedList stoppedAtOnce;
    // A deck start followed by a marker at tick 10 still counts as blank. There is no tempo event
    // for SetStartTempo to change, so it returns false.
    Fill(stoppedAtOnce, "0:1:0:0x101 10:2:0=0");
    EXPECT_TRUE(stoppedAtOnce.IsBlank());
    EXPECT_FALSE(stoppedAtOnce.SetStartTempo(100.0f));

    OwnedList decks;
    Fill(decks, "0:2:0=120 0:12:3:100 0:1:3:0x101 10:4:3:50");
    EXPECT_TRUE(decks.HasDeckEvents(3));
    EXPECT_FALSE(decks.HasDeckEvents(0));
    EXPECT_FALSE(decks.UsesSeveralTracks());
    // Fill adds to what the list holds, so decks 3 and 9 are both in use now. The swap moves a
    // deck by eight: 3 becomes 11 and 9 becomes 1.
    Fill(decks, "20:3:9:64");
    EXPECT_TRUE(decks.UsesSeveralTracks());
    decks.SwapPlatters();
    EXPECT_TRUE(decks.HasDeckEvents(11) && decks.HasDeckEvents(1));
}

TEST(SessionList, DeletingTheCurrentEventMovesThePlayCursorOn) {
    FakeSong song;
    OwnedList list;
    Fill(list, "0:12:0:10 100:12:0:20 200:12:0:30");
    list.SeekTick(100);
    // Deleting the current event leaves none current, though the event at 200 remains; SeekTick(0)
    // then picks a start again.
    list.DeleteRange(100, 100);
    EXPECT_FALSE(list.GetCurrent());
    list.SeekTick(0);
    list.DeleteRange(100, 100);
    list.PlayUntil(song, 1000, 100);
    EXPECT_EQ(song.Calls(), "Crossfader 10; Crossfader 30; End 1000");
}

class PlayUntilTest : public ::testing::Test {
protected:
    // The switch is a global that outlives the test, so a test that turns it on would otherwise
    // change playback in the ones after it.
    void TearDown() override { g_PerformanceSwitches.pumpWhileDispatching = 0; }
    FakeSong song;
    OwnedList list;
};

TEST_F(PlayUntilTest, CountLimitAndContinuation) {
    Fill(list, "0:12:0:10 100:12:0:20 200:12:0:30");
    list.ClearStopAtEnd();
    list.SeekTick(0);
    // A count of 1 lets two events through and keeps the position, so the second call plays just
    // the event at 200. The third has nothing left and returns false.
    EXPECT_TRUE(list.PlayUntil(song, 960, 1));
    EXPECT_EQ(song.Calls(), "Crossfader 10; Crossfader 20");
    song.calls.clear();
    EXPECT_TRUE(list.PlayUntil(song, 960, 1));
    EXPECT_EQ(song.Calls(), "Crossfader 30");
    EXPECT_FALSE(list.PlayUntil(song, 960, 1));
}

TEST_F(PlayUntilTest, StopsAtTheTickAndAtAnEndMarker) {
    Fill(list, "0:2:0=120 20:13:0=0.5 40:2:0=0 60:3:1:70 70:2:0=0");
    list.SeekTick(0);
    EXPECT_TRUE(list.PlayUntil(song, 30, 32767));
    // Tempo reaches the song in tenths of a BPM, 120 as 1200, and gain in hundredths, 0.5 as 50.
    EXPECT_EQ(song.Calls(), "SetTempo 1200; Gain 50");
    song.calls.clear();
    // The marker at 40 ends this call although the pan at 60 is due too; that waits for the next
    // call. End carries the tick passed in, not the marker's.
    EXPECT_TRUE(list.PlayUntil(song, 1000, 32767));
    EXPECT_EQ(song.Calls(), "End 1000");
    song.calls.clear();
    // The marker as the last event with stop-at-end reaches the song twice.
    EXPECT_TRUE(list.PlayUntil(song, 1000, 32767));
    EXPECT_EQ(song.Calls(), "Current 1; Pan 70; End 1000; End 1000");
    EXPECT_FALSE(list.GetCurrent());
}

TEST_F(PlayUntilTest, DispatchTable) {
    Fill(list,
         "5:12:0:150 5:4:2:0x150 5:5:3:0xfffd 6:6:3:4 6:6:6:7 6:6:11=0.25 6:6:14=1525.9 6:6:0:480 "
         "7:7:1:2 7:9:0:0 7:10:1=-1.5 7:8:1:0 7:14:0:1 7:14:0:0 8:11:1:1 8:11:0:0 8:15:0:0 8:16:0:0 "
         "11:12:0:120 12:1:40:0x101 12:7:5:1");
    list.ClearStopAtEnd();
    list.SeekTick(0);
    list.PlayUntil(song, 5, 32767);
    list.PlayUntil(song, 12, 32767);
    // Values are converted on the way: volume keeps the low byte (0x150 gives 80), transpose is
    // read as signed 16-bit (0xfffd gives -3), RealSetting gets thousandths (0.25 gives 250),
    // setting 14 loses its fraction and scratch moves go out in tenths (-1.5 gives -15). Scratch
    // calls carry the event's own tick, 7. Types 15 and 16 make no call, nor do deck 40 and
    // scratch deck 5.
    EXPECT_EQ(song.Calls(),
              "Crossfader 150; CrossfaderNow; Current 2; Volume 2 80; Current 3; Transpose -3; "
              "Setting 3 512; RealSetting 6 7000; RealSetting 11 250; Setting 14 1525; Setting 0 480; "
              "ScratchStart 1 7 2; ScratchGrab 0 7; ScratchMove 1 7 -15; ScratchRelease 1 7; CutOn 0 7; CutOff 0 7; "
              "TransformerOn 1; TransformerOff 0; Crossfader 120");
}

// The calls follow from the difference between the song's present word and the event's. 0x101 to
// 0x117 sets 0x02, 0x04 and 0x10 on a deck already playing, which gives Latch, PressKey and
// Suspend but no Trigger; 0x117 to 0x109 clears those three bits and gives the opposite calls.
// Setting 0x08 alone makes no call.
TEST_F(PlayUntilTest, DeckStateTransitions) {
    const struct {
        WORD now, next;
        const char* calls;
    } cases[] = {
        {0x100, 0x101, "Trigger 3; Platter 3"},
        {0x100, 0x11F, "Trigger 3; Platter 3; Latch 3; Stop 3; PressKey 3; Latch 3; Suspend 3; MarkTransposed 3"},
        {0x100, 0x100, ""},
        {0x101, 0x100, "Stop 3"},
        {0x101, 0x117, "Latch 3; PressKey 3; Suspend 3"},
        {0x117, 0x109, "Unlatch 3; ReleaseKey 3; EndSuspend 3"},
        {0x101, 0x109, ""},
    };
    for (const auto& c : cases) {
        FakeSong s;
        OwnedList l;
        s.Load(3, c.now);
        l.AddTail(new CKorvelEvent(50, 1, 3, c.next));
        l.ClearStopAtEnd();
        l.SeekTick(0);
        l.PlayUntil(s, 50, 10);
        EXPECT_EQ(s.Calls(), c.calls) << std::hex << c.now << " -> " << c.next;
    }
    // Deck 11 takes platter B's place the same way.
    song.Load(11, 0x100);
    list.AddTail(new CKorvelEvent(0, 1, 11, WORD(0x101)));
    list.ClearStopAtEnd();
    list.SeekTick(0);
    list.PlayUntil(song, 0, 10);
    EXPECT_EQ(song.Calls(), "Trigger 11; Platter 11");
}

TEST_F(PlayUntilTest, PumpsAndShowsEachNewDeckWhenAsked) {
    g_PerformanceSwitches.pumpWhileDispatching = 1;
    song.Load(4, 0x100);
    song.Load(6, 0x101);
    Fill(list, "0:2:0=130 0:1:4:0x101 1:4:4:90 2:1:6:0x100 3:3:6:10");
    list.ClearStopAtEnd();
    list.SeekTick(0);
    list.PlayUntil(song, 3, 100);
    // Show comes when an event names a different deck from the one before, so the volume on 4 and
    // the pan on 6 don't repeat it. The tempo event counts as deck 0. Deck 4 is shown before its
    // Trigger, deck 6 after its Stop.
    EXPECT_EQ(song.Calls(),
              "PumpFull; Show 0; Pump; SetTempo 1300; PumpFull; Show 4; Trigger 4; Platter 4; Pump; Current 4; "
              "Volume 4 90; Stop 6; PumpFull; Show 6; Pump; Current 6; Pan 10");
}

TEST_F(PlayUntilTest, ApplyStateAtStartsAndStopsLoadedDecks) {
    song.Load(0, 0x100);
    song.Load(1, 0x100);
    Fill(list, "0:1:0:0x11F 0:1:1:0x101 0:1:9:0x1 100:1:1:0x100");
    list.ApplyStateAt(song, 50);
    // Deck 1 plays at tick 50; deck 9's word lacks the loaded bit and is left alone.
    EXPECT_EQ(song.Calls(), "Trigger 0; PressKey 0; Latch 0; Suspend 0; MarkTransposed 0; Trigger 1");
    song.calls.clear();
    // The event at tick 100 itself counts, so deck 1 is now stopped instead of started.
    list.ApplyStateAt(song, 100);
    EXPECT_EQ(song.Calls(), "Trigger 0; PressKey 0; Latch 0; Suspend 0; MarkTransposed 0; Stop 1");
}

// Decks and scratch decks out of range come only from a damaged or hostile
// file: playback skips them and no pass indexes a deck table with them.
TEST_F(PlayUntilTest, EventsNamingNoDeckAreIgnored) {
    // Deck 16 is the first number past the sixteen decks, and scratch deck 2 is already out of
    // range; setting 18 is dropped as well. Setting 14 is valid but holds NaN, which goes out as
    // 0.
    Fill(list, "0:1:40:0x101 0:3:16:64 0:4:999:50 0:5:17:2 0:7:5:1 0:10:2=3 0:14:9:1 0:6:14=nan 0:6:18:4 "
               "1:1:40:0x100 2:12:0:7");
    list.ClearStopAtEnd();
    list.SeekTick(0);
    list.PlayUntil(song, 10, 100);
    EXPECT_EQ(song.Calls(), "Setting 14 0; Crossfader 7; CrossfaderNow");

    TrackStateRecord record;
    list.ComputeStateAt(5, record);
    EXPECT_EQ(record.crossfader, 7);
    // No expectations follow these calls: the list still holds the out-of-range events and the
    // deck argument 16 is out of range too, so the check is that the passes get through them.
    list.CleanUpStateEvents(16);
    list.Quantize(16, 0, 100, 480);
    list.RampVolume(16, 0, 5, 1, 2);
    OwnedList cut;
    list.CutRange(16, &cut, 0, 1);
    cut.Clear();
    list.UpgradeVersion1();
}

TEST_F(PlayUntilTest, RealValuesFromAFileAreBounded) {
    Fill(list, "0:2:0=nan 0:2:0=-5 0:2:0=1e300 0:13:0=5 0:13:0=nan 0:10:1=inf 0:6:11=nan 1:12:0:7");
    list.ClearStopAtEnd();
    list.SeekTick(0);
    list.PlayUntil(song, 10, 100);
    // The NaN and negative tempos make no call, and 1e300 is capped at 1000000000. A gain of 5
    // would be 500 and is held at 100. The infinite scratch move and the NaN for setting 11 are
    // dropped.
    EXPECT_EQ(song.Calls(), "SetTempo 1000000000; Gain 100; Crossfader 7; CrossfaderNow");
    float bpm = 0;
    list.GetTempoAt(bpm, 5);
    EXPECT_EQ(bpm, FLT_MAX);
    EXPECT_EQ(list.TickToMilliseconds(1), 0);
}
