/*
 * Runs the queries, insertions, deletions, cuts, copies and pastes of a performance on small lists
 * written as text, and compares the text that comes out. Most cases follow one path: load decks on
 * the song, fill a list, call one pass, then look at the events of a type or deck. The loaded
 * decks are part of the input, since the default state of a deck without events comes from the
 * song. Expected words are in hex while the input is mostly decimal, so a volume of 80 reads 0x50
 * afterwards.
 */
#include "model/SessionList.h"

#include "SongTest.h"
#include "ListText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace list_text;

namespace {

class SessionEditTest : public SongTest {
protected:
    OwnedList list, destination;
};

}  // namespace

TEST_F(SessionEditTest, QueriesAndTheirDefaults) {
    song.Load(2);
    Fill(list, "0:2:0=120 0:1:1:0x101 0:4:1:90 100:2:0=96 200:12:0:150 300:2:0=0 400:3:1:20");
    const struct {
        int deck;
        DWORD tick;
        WORD state;
        SHORT volume, pan;
    } cases[] = {
        {1, 50, 0x101, 90, 0},
        {2, 50, 0x100, 0, 0},  // loaded on the song, no events
        {3, 50, 0, 0, 0},      // empty deck
        {1, 400, 0x101, 90, 20},
    };
    for (const auto& c : cases) {
        // Odd start values show that a query writes its default (0 for volume and pan) when the
        // deck has no event, instead of leaving the variable alone.
        WORD state = 0xDEAD;
        SHORT volume = -5, pan = -5;
        list.GetDeckStateAt(c.deck, state, c.tick);
        list.GetVolumeAt(c.deck, volume, c.tick);
        list.GetPanAt(c.deck, pan, c.tick);
        EXPECT_EQ(state, c.state) << c.deck << "@" << c.tick;
        EXPECT_EQ(volume, c.volume) << c.deck << "@" << c.tick;
        EXPECT_EQ(pan, c.pan) << c.deck << "@" << c.tick;
    }
    float bpm = -1;
    list.GetTempoAt(bpm, 350);
    EXPECT_EQ(bpm, 96.0f);  // the end marker's 0.0 is no tempo
    SHORT fader = -1;
    // Before the first crossfader event the query gives 100. An event on the asked tick already
    // counts, so 200 gives 150.
    list.GetCrossfaderAt(fader, 199);
    EXPECT_EQ(fader, 100);
    list.GetCrossfaderAt(fader, 200);
    EXPECT_EQ(fader, 150);

    OwnedList empty;
    // On an empty list the query leaves its output as it was, even for deck 2, which is loaded on
    // the song. Callers must set the variable first.
    WORD untouched = 0x1234;
    empty.GetDeckStateAt(2, untouched, 0);
    EXPECT_EQ(untouched, 0x1234);

    TrackStateRecord record;
    list.ComputeStateAt(250, record);
    EXPECT_EQ(record.state[1], 0x101);
    EXPECT_EQ(record.state[2], 0x100);
    EXPECT_EQ(record.crossfader, 150);
    EXPECT_EQ(record.tempo, 96.0f);
    // No type 7 event exists in the list, so this 1 is the record's default.
    EXPECT_EQ(record.scratchStart[0], 1);
}

TEST_F(SessionEditTest, InsertsOfStatesAndRecords) {
    // State 0 is stored as 0x100, the word of a loaded deck that is not playing.
    list.InsertStateEvent(4, 0, 30);
    EXPECT_EQ(Text(list), "30:1:4:0x100");
    list.InsertScratchEvent(1, 3, 9, 30);  // no such mode
    // Mode 1 becomes a type 9 event of value 0; the 9 passed in does not show up in it. The event
    // goes in front of the one already at tick 30.
    list.InsertScratchEvent(1, 1, 9, 30);
    EXPECT_EQ(Text(list), "30:9:1:0 30:1:4:0x100");

    TrackStateRecord record;
    record.state[6] = 0x101;
    record.transpose[6] = -1;
    record.pan[6] = 30;
    record.volume[6] = 77;
    record.scratchMode[0] = 2;
    record.scratchStart[0] = 3;
    record.scratchSpeed[0] = 1.5;
    record.crossfader = 44;
    OwnedList state;
    // Only deck 6 has a state in the record, so it alone gets state, pan, volume and transpose
    // events; its transpose of -1 is stored as the word 0xffff. Scratch deck 0 gets its start and
    // speed, the idle scratch deck 1 a type 8 event. No tempo is written.
    state.InsertRecordState(16, 500, record);
    EXPECT_EQ(Canon(state), "500:1:6:0x101 500:3:6:0x1e 500:4:6:0x4d 500:5:6:0xffff 500:7:0:0x3 "
                            "500:8:1:0 500:10:0=1.5 500:12:0:0x2c");
}

// A stop followed one tick later by a start is dropped, and the start too if it repeats the word
// from before; 0x103 differs from 0x101 and stays. A stop before the deck has ever played goes as
// well. Repeated scratch starts, and releases with nothing engaged, are removed even when the pass
// is called for deck 3.
TEST_F(SessionEditTest, CleanUpRemovesRedundantStateEvents) {
    const struct {
        const char* before;
        int deck;
        const char* after;
    } cases[] = {
        {"100:1:0:0x101 200:1:0:0x100 201:1:0:0x101", 0, "100:1:0:0x101"},
        {"100:1:0:0x101 200:1:0:0x100 201:1:0:0x103", 0, "100:1:0:0x101 201:1:0:0x103"},
        {"0:1:0:0x100 50:1:0:0x101 60:1:0:0x101", 0, "50:1:0:0x101"},
        {"0:1:1:0x101 5:1:1:0x101", 0, "0:1:1:0x101 5:1:1:0x101"},
        {"0:1:1:0x101 5:1:1:0x101", 16, "0:1:1:0x101"},
        {"0:12:0:120 10:12:0:120 20:12:0:90", 0, "0:12:0:0x78 20:12:0:0x5a"},
        {"5:1:0:0x101 6:8:0:0 7:7:0:2 8:7:0:2 9:8:1:0", 3, "5:1:0:0x101 7:7:0:0x2"},
        // Events in front of the first action event are never touched.
        {"0:8:0:0 0:1:0:0x101", 0, "0:8:0:0 0:1:0:0x101"},
    };
    for (const auto& c : cases) {
        OwnedList l;
        Fill(l, c.before);
        l.CleanUpStateEvents(c.deck);
        EXPECT_EQ(Text(l), c.after) << c.before;
    }
    OwnedList flagged;
    Fill(flagged, "0:1:0:0x101 1:1:0:0x101 2:1:1:0x101 3:1:1:0x101 4:12:0:5 5:12:0:5");
    // Only deck 1 is flagged, so deck 0 keeps its repeated state. The repeated crossfader value
    // stays too, although the single-deck pass for deck 0 removes such a repeat.
    DeckFlags flags = {0, 1};
    flagged.CleanUpStateEventsForDecks(flags);
    EXPECT_EQ(Text(flagged), "0:1:0:0x101 1:1:0:0x101 2:1:1:0x101 4:12:0:0x5 5:12:0:0x5");
}

TEST_F(SessionEditTest, RangeDeletions) {
    Fill(list, "0:2:0=120 0:1:0:0x109 100:5:0:2 100:5:1:2 150:7:0:2 160:9:0:0 170:10:0=2 180:8:0:0 "
               "190:15:0:0 200:11:0:1 210:12:0:150 300:1:0:0x100 310:2:0=0");
    // Besides the transpose events of deck 0, the transposed bit goes from its state word: 0x109
    // becomes 0x101. Deck 1 keeps its event.
    list.DeleteTransposeRange(0, 0, 200);
    EXPECT_EQ(Only(list, "1,5"), "0:1:0:0x101 100:5:1:0x2 300:1:0:0x100");
    // Types 7, 8 and 10 go, while the type 9 event at 160 survives.
    list.DeleteScratchRange(0, 200);
    EXPECT_EQ(Only(list, "7,8,9,10"), "160:9:0:0");
    list.DeleteReservedRange(0, 200);
    EXPECT_EQ(Only(list, "15"), "");
    // The value last set inside the range, 150 (0x96), is written again at 251, so the crossfader
    // behind the range stays where it was.
    list.DeleteCrossfaderRange(0, 250);
    EXPECT_EQ(Only(list, "11,12"), "251:12:0:0x96");
    list.DeleteTypeRange(16, 0, 1000, 5);
    EXPECT_EQ(Text(list), "0:2:0=120 0:1:0:0x101 160:9:0:0 251:12:0:0x96 300:1:0:0x100 310:2:0=0");
}

TEST_F(SessionEditTest, CutRangeOfAPlayingDeck) {
    song.Load(2);
    const char* performance =
        "0:2:0=120 0:1:2:0x101 0:3:2:64 0:4:2:100 0:5:2:0 1500:4:2:80 3000:1:2:0x100 3010:2:0=0";
    Fill(list, performance);
    // The destination counts from the start of the range: tick 1000 becomes 0, and 1500 becomes
    // 500. It opens with the deck's values at 1000 and the crossfader, and closes with a stop on
    // its last tick, 999, so it can be played on its own.
    list.CutRange(2, &destination, 1000, 1999);
    EXPECT_EQ(Canon(destination), "0:1:2:0x101 0:3:2:0x40 0:4:2:0x64 0:5:2:0 0:12:0:0x64 500:4:2:0x50 "
                                  "999:1:2:0x100 999:3:2:0x40 999:4:2:0x50 999:5:2:0");
    // The deck stops on the tick before the range and starts again on the tick after it. The
    // volume at 2000 is the 80 (0x50) set inside the cut, not the 100 from before.
    EXPECT_EQ(Only(list, "1"), "0:1:2:0x101 999:1:2:0x100 2000:1:2:0x101 3000:1:2:0x100");
    EXPECT_EQ(Only(list, "4"), "0:4:2:0x64 999:4:2:0x64 2000:4:2:0x50");
    EXPECT_EQ(Only(list, "2"), "0:2:0=120 3010:2:0=0");

    // Closing the gap brings the re-assertion next to the stop, and the
    // clean-up lets the deck play on without a break.
    OwnedList closed, cut;
    Fill(closed, performance);
    // The range is 1000 ticks long, so the stop at 3000 moves to 2000 and the marker to 2010. The
    // restart lands on 1000, one tick after the stop at 999, and both vanish.
    closed.CutRangeClosingGap(2, &cut, 1000, 1999);
    EXPECT_EQ(Only(closed, "1"), "0:1:2:0x101 2000:1:2:0x100");
    EXPECT_EQ(Only(closed, "2"), "0:2:0=120 2010:2:0=0");
    cut.Clear();
}

// A punched-in list keeps no state event at tick 0: both cuts still take the
// deck's control events in front of the first action event, and leave the
// leading tempo and scratch setting and the other deck's events where they are.
TEST_F(SessionEditTest, CutsTakeControlEventsAheadOfTheFirstStateEvent) {
    song.Load(2);
    song.Load(5);
    const DeckFlags deckTwo = {0, 0, 1};
    const struct {
        const char* name;
        std::function<void(CSessionList&, CSessionList*)> cut;
    } cuts[] = {
        {"one deck", [](CSessionList& l, CSessionList* d) { l.CutRange(2, d, 0, 1999); }},
        {"deck flags", [&](CSessionList& l, CSessionList* d) { l.CutRangeForDecks(deckTwo, d, 0, 1999); }},
    };
    // Each way of cutting gets a fresh copy of the same performance, so deck number 2 and a flag
    // at index 2 are held to the same result.
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        OwnedList performance, cut;
        Fill(performance, "0:2:0=120 0:6:3:5 1500:4:2:80 1500:4:5:40 3000:1:2:0x101 3010:2:0=0");
        c.cut(performance, &cut);
        EXPECT_EQ(Only(performance, "4"), "1500:4:5:0x28");
        EXPECT_EQ(Only(performance, "2,6"), "0:2:0=120 0:6:3:0x5 3010:2:0=0");
        EXPECT_NE(Text(cut).find("1500:4:2:0x50"), std::string::npos) << Text(cut);
    }
}

TEST_F(SessionEditTest, ClosingTheGapOfDeckZeroMovesEverythingOnDeckFieldZero) {
    song.Load(0);
    song.Load(1);
    Fill(list, "0:1:0:0x101 0:1:1:0x101 1000:2:0=130 1200:12:0:50 1300:7:0:2 1400:1:1:0x100 1500:13:0=0.5 "
               "2000:1:0:0x100 2010:2:0=0");
    // Tempo, crossfader and scratch events with deck field 0 count as deck 0's own, so they move
    // 100 ticks earlier with it: 1000 becomes 900 and the marker 1910. Deck 1 stays at 1400.
    list.CutRangeClosingGap(0, &destination, 100, 199);
    EXPECT_EQ(Only(list, "2,7,12,13"), "900:2:0=130 1100:12:0:0x32 1200:7:0:0x2 1400:13:0=0.5 1910:2:0=0");
    EXPECT_EQ(Only(list, "1", 1), "0:1:1:0x101 1400:1:1:0x100");
    EXPECT_EQ(Only(list, "1", 0), "0:1:0:0x101 1900:1:0:0x100");
}

TEST_F(SessionEditTest, CopyOfAllDecksTakesEachOtherEventOnce) {
    song.Load(0);
    song.Load(1);
    Fill(list, "0:1:0:0x101 100:12:0:50 150:13:0=0.8 160:7:1:2 200:1:1:0x101 300:1:0:0x100 310:2:0=0");
    const std::string before = Text(list);
    // Going over 16 decks must not copy the events of deck field 0 once per deck. The copy keeps
    // the source's ticks and opens at 50 with the crossfader default 100 (0x64). The scratch begun
    // at 160 is still on at 250, so a release is added there.
    list.CopyRangeKeepTimes(16, &destination, 50, 250);
    EXPECT_EQ(Only(destination, "12"), "50:12:0:0x64 100:12:0:0x32");
    EXPECT_EQ(Only(destination, "13"), "150:13:0=0.8");
    EXPECT_EQ(Only(destination, "7"), "160:7:1:0x2");
    EXPECT_EQ(Only(destination, "8"), "250:8:1:0");
    EXPECT_EQ(Only(destination, "1", 1), "50:1:1:0x100 200:1:1:0x101 250:1:1:0x100");
    EXPECT_EQ(Text(list), before);

    // A performance whose end lies well after its last event keeps that end.
    OwnedList longer, copy;
    Fill(longer, "0:1:0:0x101 100:12:0:50 300:1:0:0x100 900:2:0=0");
    const std::string whole = Text(longer);
    // The marker at 900 must not be pulled up to 310, just behind the last event. With its last
    // three arguments 0, ExtractRangeForDecks leaves its source unchanged as well.
    longer.CopyRangeKeepTimes(0, &copy, 50, 250);
    EXPECT_EQ(Text(longer), whole);
    DeckFlags deckZero{};
    deckZero[0] = 1;
    longer.ExtractRangeForDecks(deckZero, &copy, 50, 250, 0, 0, 0);
    EXPECT_EQ(Text(longer), whole);
}

TEST_F(SessionEditTest, ShiftRebaseAndRetarget) {
    Fill(list, "0:1:0:0x101 0:1:3:0x101 100:3:3:10 200:12:3:0 300:1:3:0x100 310:2:0=0");
    // Events with deck field 3 from tick 100 on move, the crossfader event included; the one at 0
    // stays. The end marker is not moved along, so it no longer stands last, yet the list stays
    // sorted.
    list.ShiftDeckEvents(3, 100, 1000);
    EXPECT_EQ(Text(list), "0:1:0:0x101 0:1:3:0x101 310:2:0=0 1100:3:3:0xa 1200:12:3:0 1300:1:3:0x100");
    // The distance is unsigned, and a move backwards relies on wrap-around: adding DWORD(-50) to
    // 1100 gives 1050.
    list.ShiftDeckEvents(3, 1100, DWORD(-50));
    EXPECT_EQ(Text(list), "0:1:0:0x101 0:1:3:0x101 310:2:0=0 1050:3:3:0xa 1150:12:3:0 1250:1:3:0x100");
    // Deck events move to deck 7; the crossfader and the end marker keep their field.
    list.RetargetDeckEvents(7);
    EXPECT_EQ(Text(list), "0:1:7:0x101 0:1:7:0x101 310:2:0=0 1050:3:7:0xa 1150:12:3:0 1250:1:7:0x100");

    OwnedList clip;
    Fill(clip, "100:1:0:0x101 150:4:0:30 160:2:0=0");
    // Cleared first, so that the flag seen at the end is the one RebaseTo sets. The rebase takes
    // 100 from every tick, the marker's too.
    clip.SetModified(0);
    clip.RebaseTo(100);
    EXPECT_EQ(Text(clip), "0:1:0:0x101 50:4:0:0x1e 60:2:0=0");
    EXPECT_TRUE(clip.IsModified());
}

TEST_F(SessionEditTest, PasteWithInsertOpensAGapAndKeepsOneEndMarker) {
    song.Load(5);
    Fill(list, "0:1:5:0x101 1000:1:5:0x100 1010:2:0=0");
    OwnedList source;
    Fill(source, "0:1:2:0x103 50:4:2:60 99:1:2:0x100 99:2:0=0");
    // Inserting 500 to 599 moves later events back by 100, so the stop goes to 1100 and the marker
    // to 1110. The source's deck 2 becomes deck 5, and its own end marker is not taken over.
    list.PasteAt(5, &source, 500, 599, 1);
    // The pasted stop at 599 and the re-assertion at 600 fold into one change.
    EXPECT_EQ(Text(list), "0:1:5:0x101 500:1:5:0x103 550:4:5:0x3c 600:1:5:0x101 1100:1:5:0x100 1110:2:0=0");
}

// A punched-in list keeps no state event at tick 0: its first action event
// (1000) lies behind deck 5's volume at 300. Every pass takes that volume as
// the deck's own; the leading tempo stays where it is.
TEST_F(SessionEditTest, EveryPassTakesADecksEventsAheadOfTheFirstStateEvent) {
    song.Load(5);
    const std::string performance = "0:2:0=120 300:4:5:50 1000:1:5:0x101 1500:1:5:0x100 1510:2:0=0";
    const struct {
        const char* pass;
        std::function<void(CSessionList&)> run;
        const char* volumes;
    } cases[] = {
        {"insert-paste", [](CSessionList& l) {
             OwnedList source;
             Fill(source, "0:3:5:10");
             l.PasteAt(5, &source, 100, 599, 1);
         }, "800:4:5:0x32"},
        {"shift", [](CSessionList& l) { l.ShiftDeckEvents(5, 100, 50); }, "350:4:5:0x32"},
        {"range deletion", [](CSessionList& l) { l.DeleteTypeRange(5, 200, 400, 4); }, ""},
        {"quantize", [](CSessionList& l) { l.Quantize(5, 0, 999, 480); }, "480:4:5:0x32"},
    };
    // The inserted gap of 500 ticks takes the volume from 300 to 800. Quantize takes it to 480,
    // since 300 is nearer to 480 than to 0.
    for (const auto& c : cases) {
        OwnedList edited;
        Fill(edited, performance);
        c.run(edited);
        EXPECT_EQ(Only(edited, "4", 5), c.volumes) << c.pass;
        EXPECT_EQ(Text(edited).substr(0, 9), "0:2:0=120") << c.pass;
    }
}

TEST_F(SessionEditTest, ReplaceRangeSwapsOneDecksPart) {
    song.Load(1);
    Fill(list, "0:1:1:0x101 0:4:1:100 400:4:1:50 1000:1:1:0x100 1010:2:0=0");
    OwnedList source;
    Fill(source, "0:1:1:0x101 0:4:1:20 199:1:1:0x100");
    // The volume at 400 lies in the range and goes. The old 100 is written once more at 299, the
    // source's 20 (0x14) starts at 300, and the stop and start events at both edges fold away.
    list.ReplaceRange(1, &source, 300, 499);
    // The deck plays on through the new part: its volume goes 100, 20, then
    // back to the 50 that followed the range.
    EXPECT_EQ(Only(list, "1"), "0:1:1:0x101 1000:1:1:0x100");
    EXPECT_EQ(Only(list, "4").substr(0, 44), "0:4:1:0x64 299:4:1:0x64 300:4:1:0x14 500:4:1");
    // The new part is as long as the old one, so the end marker does not move.
    EXPECT_EQ(Only(list, "2"), "1010:2:0=0");
}

TEST_F(SessionEditTest, MergeKeepsOneEndMarkerBehindTheLastEvent) {
    Fill(list, "0:1:0:0x101 100:1:0:0x100 110:2:0=0");
    OwnedList source;
    Fill(source, "0:1:3:0x101 500:1:3:0x100 510:2:0=0");
    // The source's deck 3 lands on deck 5, 20 ticks later. Both old markers give way to one at
    // 530, 10 ticks behind the last event.
    list.MergeFrom(5, &source, 20);
    EXPECT_EQ(Text(list), "0:1:0:0x101 20:1:5:0x101 100:1:0:0x100 520:1:5:0x100 530:2:0=0");

    OwnedList empty;
    // With deck number 16 the events keep their own decks.
    empty.MergeFrom(16, &list, 0);
    EXPECT_EQ(Text(empty), Text(list));
}

TEST_F(SessionEditTest, PastesByTypeCopyTheirTypesOnly) {
    OwnedList source;
    Fill(source, "0:6:3:9 5:7:0:2 6:11:1:1 7:12:0:80 8:15:0:0 9:1:0:0x101 10:2:0=0");
    // Each paste adds 100 to the source's ticks. Between them the three take types 6, 7, 11, 12
    // and 15; the state event and the end marker are left behind.
    list.PasteScratchEvents(&source, 100);
    list.PasteCrossfaderEvents(&source, 100);
    list.PasteReservedEvents(&source, 100);
    EXPECT_EQ(Text(list), "100:6:3:0x9 105:7:0:0x2 106:11:1:0x1 107:12:0:0x50 108:15:0:0");
}

TEST_F(SessionEditTest, PunchRangeOfFlaggedDecksOutAndBackIn) {
    song.Load(1);
    song.Load(3);
    song.Load(4);
    Fill(list, "0:1:1:0x101 0:1:3:0x101 0:1:4:0x101 150:4:1:50 150:4:4:60 150:12:0:80 500:1:1:0x100 "
               "500:1:3:0x100 500:1:4:0x100 510:2:0=0");
    DeckFlags flags = {0, 1, 0, 1};
    list.CutRangeForDecks(flags, &destination, 100, 199);
    // Unlike CutRange, the cut for flagged decks adds no opening state and no closing stop: only
    // events that lay in the range arrive, counted from its start.
    EXPECT_EQ(Text(destination), "50:4:1:0x32 50:12:0:0x50");
    EXPECT_EQ(Only(list, "1", 1), "0:1:1:0x101 99:1:1:0x100 200:1:1:0x101 500:1:1:0x100");
    EXPECT_EQ(Only(list, "4", 4), "150:4:4:0x3c");  // an unflagged deck keeps its events

    // The last argument 0 pastes without opening a gap, so the marker stays at 510 and tick 50
    // goes back to 150.
    list.PasteDecksAt(flags, &destination, 100, 199, 0);
    // The cut took deck 1's only volume event: the pasted 50 stays in force
    // after the range, as before the cut (no volume 0 is invented at 200).
    EXPECT_EQ(Only(list, "4", 1), "150:4:1:0x32");
    EXPECT_EQ(Only(list, "8"), "");  // idle scratch decks leave no release behind
    EXPECT_EQ(Only(list, "2"), "510:2:0=0");
}
