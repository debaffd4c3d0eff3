// The lanes filled from small performances.
#include "rooms/editing/LaneSet.h"

#include "tests/model/performance/ListText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The blocks of a lane as "tick/category" items.
std::string Blocks(CLaneSet& lanes, int lane)
{
    std::string out;
    CLaneList& list = lanes.Lane(lane);
    // The list itself decides where it ends, so the walk asks AtEnd rather than testing for null.
    for (CLaneList::Node* n = list.First(); !list.AtEnd(n); n = CLaneList::Next(n))
        out += (out.empty() ? "" : " ") + std::to_string(n->block.tick) + "/" + std::to_string(n->block.category);
    return out;
}

TEST(LaneSet, OneLanePerDeckInTickOrderWithALeadingStopSkipped)
{
    list_text::OwnedList session;
    // Deck 2 starts with a stop; deck 5 has a key-held block, a stop and a
    // latched block; the tempo and a volume event make no blocks.
    list_text::Fill(session, "0:2:0=120 0:1:2:0x100 0:1:5:0x111 480:4:5:80 960:1:5:0x100 1440:1:2:0x103 "
                             "1920:1:5:0x103 2400:1:2:0x100 3000:2:0=0");
    CLaneSet lanes;
    lanes.Fill(&session);
    EXPECT_EQ(Blocks(lanes, 2), "1440/2 2400/7");
    EXPECT_EQ(Blocks(lanes, 5), "0/1 960/7 1920/2");
    EXPECT_TRUE(lanes.Lane(0).IsEmpty());
    // Two blocks in lane 2 and three in lane 5; the skipped stop is not counted.
    EXPECT_EQ(lanes.Count(), 5);
    // The tempo event at 3000 makes no block, so it does not move the latest tick.
    EXPECT_EQ(lanes.LatestTick(), 2400);
    EXPECT_EQ(lanes.Source(), &session);
    // Each block names its event in the performance.
    const CLaneList::Node* first = lanes.Lane(5).First();
    EXPECT_EQ(session.EventAt(first->block.position)->GetState(), 0x111);
    EXPECT_EQ(first->block.deck, 5);
    EXPECT_EQ(first->block.eventType, 1);
}

TEST(LaneSet, ADeckBeyondTheLanesMakesNoBlock)
{
    list_text::OwnedList session;
    // Deck 15 is the last with a lane; 16 is the first beyond it, and 65535 is the largest 16-bit
    // number.
    list_text::Fill(session, "0:1:16:0x111 0:1:65535:0x103 100:1:15:0x111");
    CLaneSet lanes;
    lanes.Fill(&session);
    EXPECT_EQ(lanes.Count(), 1);
    EXPECT_EQ(Blocks(lanes, 15), "100/1");
}

TEST(LaneSet, RefillReplacesTheBlocksAndANullListKeepsThem)
{
    list_text::OwnedList first, second;
    list_text::Fill(first, "0:1:0:0x111 100:1:1:0x111");
    list_text::Fill(second, "50:1:3:0x103");
    CLaneSet lanes;
    lanes.Fill(&first);
    lanes.Fill(&second);
    EXPECT_TRUE(lanes.Lane(0).IsEmpty());
    EXPECT_EQ(Blocks(lanes, 3), "50/2");
    // The count starts over with each fill; adding to the first fill's two blocks would give 3.
    EXPECT_EQ(lanes.Count(), 1);
    lanes.Fill(nullptr);
    EXPECT_EQ(Blocks(lanes, 3), "50/2");
    // A null list keeps the blocks but still resets the latest tick, so 0 here does not mean the
    // lanes are empty.
    EXPECT_EQ(lanes.LatestTick(), 0);
    lanes.Clear();
    EXPECT_EQ(lanes.Count(), 0);
    EXPECT_TRUE(lanes.Lane(3).IsEmpty());
}

TEST(LaneList, InsertsAtBothEndsAndBeside)
{
    CLaneList list;
    // One block is reused for all four inserts, so the list must copy it; nodes sharing it would
    // all show the last tick, 3.
    LaneBlock b;
    b.tick = 2;
    CLaneList::Node* two = list.PushBack(b);
    b.tick = 1;
    list.PushFront(b);
    b.tick = 4;
    list.PushBack(b);
    b.tick = 3;
    // The node from the first PushBack must still be valid after inserts at both ends; tick 3 then
    // lands between 2 and 4.
    list.InsertAfter(two, b);
    std::string ticks;
    for (CLaneList::Node* n = list.First(); !list.AtEnd(n); n = CLaneList::Next(n)) ticks += std::to_string(n->block.tick);
    EXPECT_EQ(ticks, "1234");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
