// Blocks painted and erased on a lane, written into small performances.
#include "rooms/editing/DrawnBlock.h"

#include "tests/model/performance/ListText.h"
#include "tests/model/performance/SongTest.h"

#include <gtest/gtest.h>

using namespace list_text;

namespace {

TEST(DrawnBlock, EachBrushPaintsItsStateThenAStop)
{
    const struct {
        int brush;
        const char* events;
    } cases[] = {
        {1, "0:1:4:0x111 959:1:4:0x100"},
        {2, "0:1:4:0x103 959:1:4:0x100"},
        {4, "0:1:4:0x10b 959:1:4:0x100"},
        {5, "0:1:4:0x115 959:1:4:0x100"},
        {7, "0:1:4:0x100 959:1:4:0x100"},
        {3, ""},
        {0, ""},
    };
    for (const auto& c : cases) {
        OwnedList list;
        timeline::MakeDrawnBlock(list, c.brush, 4, 480, 1439);
        EXPECT_EQ(Text(list), c.events) << "brush " << c.brush;
    }
}

class DrawnBlockSession : public SongTest {
protected:
    OwnedList session;
};

TEST_F(DrawnBlockSession, APaintedBlockReplacesTheDecksRange)
{
    song.Load(3);
    Fill(session, "0:2:0=120 0:1:3:0x100 0:1:1:0x103 3840:2:0=0");
    // One snap step from tick 480: the end is the snapped-up tick less one.
    timeline::ApplyDrawnBlock(session, 1, 3, 480, 960);
    // The deck was loaded and stopped before and after: only the block stays.
    EXPECT_EQ(Only(session, "1", 3), "480:1:3:0x111 959:1:3:0x100");
    EXPECT_EQ(Only(session, "1", 1), "0:1:1:0x103");
    EXPECT_TRUE(session.IsModified());
}

TEST_F(DrawnBlockSession, TheEraseBrushCutsTheDecksRange)
{
    song.Load(3);
    Fill(session, "0:2:0=120 0:1:3:0x111 480:1:3:0x103 960:1:3:0x111 1920:1:3:0x100 3840:2:0=0");
    timeline::ApplyDrawnBlock(session, 7, 3, 480, 1440);
    const std::string deck = Only(session, "1", 3);
    EXPECT_EQ(deck.find("480:1:3:0x103"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("960:1:3:0x111"), std::string::npos) << deck;
    EXPECT_NE(deck.find("0:1:3:0x111"), std::string::npos) << deck;
    EXPECT_NE(deck.find("1920:1:3:0x100"), std::string::npos) << deck;
}

// A take stopped a while after its last deck stopped ends with its marker
// alone: painting or erasing a block earlier on keeps that end, so the take
// neither loses its last bars nor stops sooner on playback.
TEST_F(DrawnBlockSession, PaintingOrErasingKeepsThePerformancesEnd)
{
    song.Load(1);
    song.Load(3);
    const struct {
        int brush, deck, start, end;
        DWORD expectedEnd;
    } cases[] = {
        {1, 3, 480, 960, 5760},     // a block on an idle deck
        {7, 1, 960, 1920, 5760},    // the last deck's block erased
        {2, 3, 7680, 8160, 8170},   // painted past the end: the end moves on
    };
    for (const auto& c : cases) {
        OwnedList session;
        Fill(session, "0:2:0=120 0:1:1:0x103 1920:1:1:0x100 5760:2:0=0");
        timeline::ApplyDrawnBlock(session, c.brush, c.deck, c.start, c.end);
        EXPECT_EQ(session.GetEndTick(), c.expectedEnd) << "brush " << c.brush << ": " << Text(session);
        EXPECT_TRUE(session.EventAt(session.GetTailPosition())->IsEndMarker()) << Text(session);
        EXPECT_EQ(Only(session, "2").find("=0 "), std::string::npos) << "one marker, at the end: " << Text(session);
    }
}

TEST_F(DrawnBlockSession, NegativeTicksAndDecksBeyondTheLanesAreHarmless)
{
    song.Load(0);
    Fill(session, "0:2:0=120 0:1:0:0x100 3840:2:0=0");
    timeline::ApplyDrawnBlock(session, 2, 0, -500, 0);
    EXPECT_EQ(Only(session, "1", 0).substr(0, 11), "0:1:0:0x103");
    const std::string before = Text(session);
    timeline::ApplyDrawnBlock(session, 2, 16, 0, 480);
    timeline::ApplyDrawnBlock(session, 2, -1, 0, 480);
    EXPECT_EQ(Text(session), before);
}

}  // namespace
