/*
 * Checks how CSessionState turns the song's controls into list events. RecordChanges takes a tick,
 * reads the FakeSong, compares it with a previous snapshot and appends an event for what differs.
 * The tests set fields of the fake song between calls and read the resulting list as text, so both
 * the order and the ticks of the events are pinned.
 */
#include "model/SessionList.h"
#include "model/SessionState.h"

#include "FakeSong.h"
#include "ListText.h"

#include <gtest/gtest.h>

using namespace list_text;

namespace {

// Only decks 0-2 differ from the song's defaults; the other decks' pan,
// volume and transpose events are checked by count.
std::string EventsOf(const CSessionList& list, int deck) {
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<const CKorvelEvent*>(list.GetNext(pos));
        // Tempo, crossfader and transformer events also carry a number in the deck field, so a
        // match on the number alone would count them for decks 0 and 1.
        if (e->IsDeckEvent() && e->GetDeck() == deck) out += std::to_string(e->GetType()) + ",";
    }
    return out;
}

// A recording under way: tick 0 is recorded and becomes the previous snapshot.
struct Recording {
    explicit Recording(FakeSong& song) {
        recorder.RecordChanges(0, song, previous, list);
        // The snapshot has to be copied before the test changes the song, and the list is emptied
        // so that later expectations show just the changes since tick 0.
        previous.CopyFrom(recorder);
        list.Clear();
    }
    CSessionState recorder, previous;
    OwnedList list;
};

}  // namespace

TEST(SessionState, FirstRecordingAtTickZeroTakesEveryControlButIdleDeckStates) {
    FakeSong song;
    song.Load(1, 0x100);  // loaded, stopped: no state event at tick 0
    song.Load(2, 0x103);  // playing and latched
    song.decks[2].autoPanStep = 3;
    CSessionState recorder, previous;
    OwnedList list;
    recorder.RecordChanges(0, song, previous, list);

    // One tempo, one state event for playing deck 2, pan, volume and transpose for sixteen decks,
    // one crossfader and two transformers: 53 events.
    ASSERT_EQ(list.GetCount(), 1 + 1 + 16 * 3 + 1 + 2);
    EXPECT_EQ(Text(list).substr(0, 9), "0:2:0=120");
    EXPECT_EQ(EventsOf(list, 0), "3,4,5,");
    EXPECT_EQ(EventsOf(list, 1), "3,4,5,");
    EXPECT_EQ(EventsOf(list, 2), "1,3,4,5,");
    const std::string text = Text(list);
    EXPECT_EQ(text.substr(text.size() - 29), "0:12:0:0x64 0:11:0:0 0:11:1:0");
    EXPECT_TRUE(list.IsModified());
}

TEST(SessionState, AutoPanDatesOnlyThePanEventBack) {
    FakeSong song;
    song.Load(4, 0x101);
    song.decks[4].autoPanStep = 2;
    Recording rec(song);

    const struct {
        DWORD tick;
        const char* expected;
    } cases[] = {
        {100, "85:3:4:0x28 100:4:4:0x32"},
        {10, "0:3:4:0x28 10:4:4:0x32"},
        {15, "0:3:4:0x28 15:4:4:0x32"},
    };
    // The pan event goes 15 ticks back, from 100 to 85, and stops at 0 when the tick is smaller,
    // as with 10. The volume event keeps the recording tick. A fresh state compared with the same
    // previous snapshot finds both changes again in each case.
    for (const auto& c : cases) {
        OwnedList ticks;
        CSessionState now;
        song.decks[4].pan = 40;
        song.decks[4].volume = 50;
        now.RecordChanges(c.tick, song, rec.previous, ticks);
        EXPECT_EQ(Text(ticks), c.expected) << c.tick;
    }
}

TEST(SessionState, UnchangedSnapshotAddsNothingAndTempoKeepsItsFraction) {
    FakeSong song;
    song.Load(0, 0x101);
    Recording rec(song);
    CSessionState& recorder = rec.recorder;
    CSessionState& previous = rec.previous;
    OwnedList& list = rec.list;

    recorder.RecordChanges(480, song, previous, list);
    EXPECT_EQ(Text(list), "");
    song.tempo = 120.5f;
    song.decks[0].transpose = -2;
    song.decks[0].word = 0x109;
    recorder.RecordChanges(481, song, previous, list);
    EXPECT_EQ(Text(list), "481:2:0=120.5 481:1:0:0x109 481:5:0:0xfffe");
}

TEST(SessionState, StopStopsPlayingDecksAndEndsWithTheMarker) {
    FakeSong song;
    song.Load(2, 0x101);
    song.Load(5, 0x111);
    song.Load(7, 0x100);
    Recording rec(song);
    CSessionState& recorder = rec.recorder;
    CSessionState& previous = rec.previous;
    OwnedList& list = rec.list;

    song.stopRequested = 1;
    song.crossfader = 150;
    song.rightTransformer = 1;
    // Decks 2 and 5 fall back to the plain loaded word 0x100; deck 7 is stopped already and gets
    // no event. The marker lands ten ticks after the stop, at 910.
    recorder.RecordChanges(900, song, previous, list);
    // The end marker stays last: behind the crossfader and transformer changes.
    EXPECT_EQ(Text(list), "900:1:2:0x100 900:1:5:0x100 900:12:0:0x96 900:11:1:0x1 910:2:0=0");
}
