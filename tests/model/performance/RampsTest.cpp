/*
 * Writes volume, pan, transpose and tempo ramps into performances given as text and compares the
 * resulting events with expected text; a separate table drives Quantize. An event reads
 * tick:type:deck:value, or tick:type:deck=value for a real number such as a tempo, and words are
 * printed in hex, so 70 comes back as 0x46. A typical case loads decks on the song, fills a list,
 * runs one pass, picks events by type and ends with the shared check on tick order and end marker.
 */
#include "model/SessionList.h"

#include "SongTest.h"
#include "ListText.h"

#include <gtest/gtest.h>

using namespace list_text;

namespace {

class RampsTest : public SongTest {
protected:
    // The performance ends with exactly one end marker, behind everything.
    // ... and in tick order.
    void ExpectOneMarkerLast() {
        // The end marker is a type 2 event of value 0. A blank after it would mean that another
        // type 2 event follows.
        EXPECT_EQ(Only(list, "2").find("=0 "), std::string::npos);
        ASSERT_FALSE(list.IsEmpty());
        EXPECT_TRUE(list.EventAt(list.GetTailPosition())->IsEndMarker());
        DWORD previous = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const DWORD tick = list.EventAt(pos)->GetTime();
            list.GetNext(pos);
            EXPECT_LE(previous, tick) << "out of tick order: " << Text(list);
            previous = tick;
        }
    }
    OwnedList list;
};

// Expected text for the steps of a ramp, one event per whole value, both ends included, upwards or
// downwards. Ticks are cut to whole numbers: with a step of 960/101 the second event lands on tick
// 9. Equal ends give one event.
std::string Staircase(DWORD from, double stepLength, int first, int last, int type, int deck) {
    std::string out;
    const int steps = std::abs(last - first) + 1;
    for (int r = 0; r < steps; ++r) {
        char item[48];
        const int value = first < last ? first + r : first - r;
        std::snprintf(item, sizeof item, "%u:%d:%d:%#x", unsigned(from + r * stepLength), type, deck, value);
        out += (out.empty() ? "" : " ") + std::string(item);
    }
    return out;
}

}  // namespace

TEST_F(RampsTest, VolumeStaircaseWithTheFormerValueBehind) {
    song.Load(3);
    Fill(list, "0:1:3:0x101 0:4:3:70 2000:1:3:0x100 2010:2:0=0");
    list.RampVolume(3, 0, 959, 0, 100);
    // The 101 values share 960 ticks, so the last step falls on 950. The end value is written
    // again on the last tick, 959, and the former 70 (0x46) returns at 960.
    EXPECT_EQ(Only(list, "4"), Staircase(0, 960.0 / 101, 0, 100, 4, 3) + " 959:4:3:0x64 960:4:3:0x46");
    ExpectOneMarkerLast();

    OwnedList down;
    Fill(down, "0:1:1:0x101 0:3:1:10 500:1:1:0x100 510:2:0=0");
    down.RampPan(1, 100, 199, -128, 7);  // from the pan found at 100 down to 7
    EXPECT_EQ(Only(down, "3"), "0:3:1:0xa " + Staircase(100, 25, 10, 7, 3, 1) + " 199:3:1:0x7 200:3:1:0xa");
    down.Clear();
}

TEST_F(RampsTest, EqualEndsWriteOneEvent) {
    song.Load(2);
    Fill(list, "0:1:2:0x101 0:4:2:30 100:4:2:40 200:4:2:50 1000:1:2:0x100 1010:2:0=0");
    // The volumes at 100 and 200 lie in the range and go. What returns at 301 is 50 (0x32), the
    // last of them, not the 30 in force at tick 0.
    list.RampVolume(2, 0, 300, 80, 80);
    EXPECT_EQ(Only(list, "4"), "0:4:2:0x50 301:4:2:0x32");
    ExpectOneMarkerLast();
}

TEST_F(RampsTest, RampsOfAllDecksTakeEveryDeck) {
    song.Load(0);
    song.Load(9);
    Fill(list, "0:1:0:0x101 0:1:9:0x101 100:1:9:0x100 1000:1:0:0x100 1010:2:0=0");
    // Deck number 16 addresses all decks. Deck 4 is not loaded and still gets the ramp, but only
    // the loaded decks 0 and 9 return to their former volume 0 at 100.
    list.RampVolume(16, 0, 99, 10, 11);
    EXPECT_EQ(Only(list, "4", 0), "0:4:0:0xa 50:4:0:0xb 99:4:0:0xb 100:4:0:0");
    EXPECT_EQ(Only(list, "4", 9), "0:4:9:0xa 50:4:9:0xb 99:4:9:0xb 100:4:9:0");
    EXPECT_EQ(Only(list, "4", 4), "0:4:4:0xa 50:4:4:0xb 99:4:4:0xb");
}

TEST_F(RampsTest, TransposeStaircaseKeepsTheTransposedBit) {
    song.Load(5);
    Fill(list, "0:1:5:0x101 3000:1:5:0x100 3010:2:0=0");
    list.RampTranspose(5, 0, 1919, 0, 12);
    // Unlike the volume ramp, the 1920 ticks are divided by the difference of 12, not by 13
    // values: steps last 160 ticks and 12 itself appears only on the last tick.
    EXPECT_EQ(Only(list, "5"), Staircase(0, 160, 0, 11, 5, 5) + " 1919:5:5:0xc 1920:5:5:0");
    // Each step re-asserts the playing deck's word with the transposed bit
    // following the value (cleared for 0); after the range the bit goes.
    std::string states = "0:1:5:0x101 0:1:5:0x101";
    for (int v = 1; v < 12; ++v) states += " " + std::to_string(v * 160) + ":1:5:0x109";
    EXPECT_EQ(Only(list, "1"), states + " 1920:1:5:0x101 3000:1:5:0x100");
    ExpectOneMarkerLast();
}

TEST_F(RampsTest, TransposeWithEqualEndsMarksThePlayingDeck) {
    song.Load(1);
    Fill(list, "0:1:1:0x101 500:1:1:0x100 510:2:0=0");
    list.RampTranspose(1, 100, 200, 3, 3);
    // The order within a tick matters here: the value comes before the state word that sets the
    // bit, and after the one that clears it.
    EXPECT_EQ(Only(list, "1,5"), "0:1:1:0x101 100:5:1:0x3 100:1:1:0x109 201:1:1:0x101 201:5:1:0 500:1:1:0x100");
}

TEST_F(RampsTest, TempoStaircase) {
    Fill(list, "0:1:0:0x101 3000:1:0:0x100 3010:2:0=0");
    list.RampTempo(0, 1919, 120.0f, 124.0f);
    EXPECT_EQ(Only(list, "2"), "0:2:0=120 384:2:0=121 768:2:0=122 1152:2:0=123 1536:2:0=124 1919:2:0=124 3010:2:0=0");

    OwnedList down;
    Fill(down, "0:1:0:0x101 0:2:0=100 1000:2:0=90 3000:1:0:0x100 3010:2:0=0");
    down.RampTempo(500, 899, 100.0f, 99.0f);
    // Two values share 400 ticks, so 99 starts at 700. The former tempo 100 returns at 900, and
    // the 90 behind the range is untouched.
    EXPECT_EQ(Only(down, "2"), "0:2:0=100 500:2:0=100 700:2:0=99 899:2:0=99 900:2:0=100 1000:2:0=90 3010:2:0=0");
    down.Clear();
}

// A ramp steeper than one BPM a tick still reaches its end tempo.
TEST_F(RampsTest, ShortTempoRampEndsAtItsEndTempo) {
    Fill(list, "0:1:0:0x101 3000:1:0:0x100 3010:2:0=0");
    list.RampTempo(0, 9, 60.0f, 200.0f);
    float bpm = 0.0f;
    list.GetTempoAt(bpm, 9);
    EXPECT_FLOAT_EQ(bpm, 200.0f);
    list.GetTempoAt(bpm, 0);
    EXPECT_FLOAT_EQ(bpm, 60.0f);
    list.GetTempoAt(bpm, 5);
    EXPECT_GT(bpm, 60.0f);
    EXPECT_LT(bpm, 200.0f);
    ExpectOneMarkerLast();
}

// A performance of controls only (no state, crossfader or other action
// event): the ramp goes in tick order and the end marker moves behind it.
TEST_F(RampsTest, RampOnAListWithoutActionEventsStaysInOrder) {
    song.Load(3);
    Fill(list, "0:2:0=120 0:4:3:70 99:4:3:60 109:2:0=0");
    list.RampVolume(3, 1000, 2000, 0, 2);
    // The 1001 ticks are split in three, giving 1333 and 1667 after cutting. With the range behind
    // the old end, neither a closing value at 2000 nor a former value follows, and the marker
    // lands 10 ticks after 1667.
    EXPECT_EQ(Only(list, "4"), "0:4:3:0x46 99:4:3:0x3c 1000:4:3:0 1333:4:3:0x1 1667:4:3:0x2");
    EXPECT_EQ(Only(list, "2"), "0:2:0=120 1677:2:0=0");
    ExpectOneMarkerLast();
}

TEST_F(RampsTest, NoRampWritesATempoOfZeroOrLeavesAMarkerInside) {
    Fill(list, "0:2:0=120 0:1:0:0x101 1000:1:0:0x100 1010:2:0=0");
    const std::string before = Text(list);
    // A tempo of 0 at either end rejects the whole ramp, even when the other end is a usable 4.
    list.RampTempo(0, 500, 0.0f, 0.0f);
    list.RampTempo(0, 500, 0.0f, 4.0f);
    list.SetInitialTempo(0.0f);
    EXPECT_EQ(Text(list), before);

    song.Load(0);
    list.RampVolume(0, 500, 5000, 0, 2);
    EXPECT_EQ(Only(list, "4"), "500:4:0:0 2000:4:0:0x1 3500:4:0:0x2");
    ExpectOneMarkerLast();

    // Replaces the value of the tempo already at tick 0, so the old 120 must be gone.
    list.SetInitialTempo(133.0f);
    EXPECT_EQ(Only(list, "2").substr(0, 9), "0:2:0=133");
    EXPECT_EQ(Only(list, "2").find("=120"), std::string::npos);
}

// With a grid of 480, 2000 goes back to 1920 and 2300 forward to 2400. In the first row 1000 and
// 1100 both lie nearest to 960; the second moves to 1060 instead and keeps its distance of 100.
TEST(Quantize, SnapsDeckEventsOntoTheGrid) {
    const struct {
        const char* before;
        int deck;
        DWORD from, to, grid;
        const char* after;
    } cases[] = {
        {"0:1:1:0x101 1000:1:1:0x100 1100:1:1:0x101", 1, 0, 5000, 480, "0:1:1:0x101 960:1:1:0x100 1060:1:1:0x101"},
        {"100:1:1:0x101", 1, 0, 5000, 480, "100:1:1:0x101"},  // lands on point 0, the start value
        {"0:1:2:0x101 2000:4:2:50 2300:3:2:50", 16, 0, 5000, 480, "0:1:2:0x101 1920:4:2:0x32 2400:3:2:0x32"},
        {"0:1:3:0x101 2000:4:2:50 2300:3:3:50", 3, 0, 5000, 480, "0:1:3:0x101 2000:4:2:0x32 2400:3:3:0x32"},
        // A deck's own events in front of the first action event snap too.
        {"1000:4:2:50 2000:1:2:0x101", 2, 0, 5000, 480, "960:4:2:0x32 1920:1:2:0x101"},
        {"1000:1:1:0x101 2000:12:0:5 2000:1:1:0x100", 1, 0, 1500, 480, "960:1:1:0x101 2000:12:0:0x5 2000:1:1:0x100"},
        // A grid that does not divide the bar: offsets past the last
        // threshold go to the next bar's start, behind the other decks'.
        {"1600:1:2:0x101 1800:1:1:0x101", 16, 0, 5000, 500, "1500:1:2:0x101 1920:1:1:0x101"},
        {"1800:1:1:0x101 1850:4:2:30 2000:2:0=0", 1, 0, 5000, 500, "1850:4:2:0x1e 1920:1:1:0x101 1930:2:0=0"},
        {"1000:1:1:0x101", 1, 0, 5000, 0, "1000:1:1:0x101"},
    };
    // A bar has 1920 ticks: with a grid of 500, 1600 snaps to 1500 but 1800 goes to 1920, and the
    // end marker then sits at 1930. A grid of 0 changes nothing.
    for (const auto& c : cases) {
        OwnedList list;
        Fill(list, c.before);
        list.Quantize(c.deck, c.from, c.to, c.grid);
        EXPECT_EQ(Text(list), c.after) << c.before << " grid " << c.grid;
    }
}
