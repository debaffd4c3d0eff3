// MIDI events: status and channel of every kind of status byte, the inline
// setters, long messages and copies.
#include <gtest/gtest.h>

#include <memory>

#include "mixer/VGlobal.h"
#include "model/MidiEvent.h"

// Builds CMidiEvent objects from raw status and data bytes and reads them back through the
// getters. Short messages are changed in place by the setters, while a long one takes a buffer
// from the pool that g_pCurrentPool points at. That shared pointer is swapped in one test to make
// the pool run out. Copies, runtime class creation and the list class are checked as well.
TEST(MidiEventTest, StatusAndChannelOfEachKindOfStatusByte)
{
    struct Case {
        BYTE status;
        short length;
        BYTE expectedStatus;
        BYTE expectedChannel;
    };
    // 0x8F splits into status 0x80 and channel 15, and 0xF0 reads as channel 0. 0xF8 and 0xFF keep
    // the whole byte as status and answer 0xFF as the channel.
    const Case cases[] = {
        {0xC5, 2, 0xC0, 5}, {0x92, 3, 0x90, 2}, {0x8F, 3, 0x80, 15},
        {0xF8, 1, 0xF8, 0xFF}, {0xF0, 1, 0xF0, 0}, {0xFF, 1, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        const BYTE bytes[3] = {c.status, 0x21, 0x42};
        CMidiEvent event(960, c.length, bytes);
        SCOPED_TRACE(int(c.status));
        EXPECT_EQ(event.GetTime(), 960u);
        EXPECT_EQ(event.GetLength(), c.length);
        EXPECT_EQ(event.GetStatus(), c.expectedStatus);
        EXPECT_EQ(event.GetChannel(), c.expectedChannel);
        EXPECT_EQ(event.GetData1(), c.length >= 2 ? 0x21 : 0);  // past the length: untouched
    }
}

TEST(MidiEventTest, SettersChangeOnlyTheirNibbleOrByte)
{
    const BYTE noteOn[3] = {0x92, 60, 100};
    CMidiEvent event(0, 3, noteOn);
    // Only the low nibble of 0x13 goes in, so 0x92 becomes 0x93.
    event.SetChannel(0x13);
    EXPECT_EQ(event.GetStatus(), 0x90);
    EXPECT_EQ(event.GetChannel(), 3);
    // The reverse case: the 5 of 0x85 is dropped and channel 3 stays.
    event.SetStatus(0x85);
    EXPECT_EQ(event.GetStatus(), 0x80);
    EXPECT_EQ(event.GetChannel(), 3);
    event.SetStatusByte(0xB1);
    event.SetData1(7);
    event.SetData2(99);
    short length = 0;
    BYTE out[3] = {};
    event.GetData(length, out);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(out[0], 0xB1);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(out[2], 99);
}

TEST(MidiEventTest, DefaultEventIsEmpty)
{
    CMidiEvent event;
    EXPECT_EQ(event.GetTime(), 0u);
    EXPECT_EQ(event.GetLength(), 0);
    EXPECT_EQ(event.GetStatus(), 0);
}

TEST(MidiEventTest, ShortMessageKeepsTheBytesBeyondItsLength)
{
    const BYTE noteOn[3] = {0x90, 60, 100};
    const BYTE program[2] = {0xC1, 5};
    CMidiEvent event(0, 3, noteOn);
    // Two bytes overwrite the first two of three, so the old velocity 100 can still be read.
    event.SetData(2, program);
    EXPECT_EQ(event.GetLength(), 2);
    EXPECT_EQ(event.GetData1(), 5);
    EXPECT_EQ(event.GetData2(), 100);
}

TEST(MidiEventTest, LongMessagesLiveInThePoolAndCopyIntoTheirOwnBuffer)
{
    const BYTE sysex[6] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7};
    std::unique_ptr<CMidiEvent> event(new CMidiEvent(5, 6, sysex));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->GetLength(), 6);
    EXPECT_EQ(event->GetData1(), 0x43);
    EXPECT_EQ(event->GetData2(), 0x10);

    CMidiEvent copy;
    copy.Copy(*event);
    event.reset();  // the copy must not share the original's buffer
    short length = 0;
    BYTE out[6] = {};
    copy.GetData(length, out);
    EXPECT_EQ(copy.GetTime(), 5u);
    ASSERT_EQ(length, 6);
    EXPECT_EQ(0, memcmp(out, sysex, 6));

    // Back to a short message: the long buffer goes back to the pool.
    const BYTE noteOff[3] = {0x80, 60, 0};
    copy.SetData(3, noteOff);
    EXPECT_EQ(copy.GetStatus(), 0x80);
    EXPECT_EQ(copy.GetData1(), 60);
}

TEST(MidiEventTest, EventsAreCreatedByClassName)
{
    CObject* object = RUNTIME_CLASS(CMidiEvent)->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CMidiEvent)));
    delete object;
    CMidiEventList list;
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObArray)));
    // The schema number is what an MFC archive compares on loading, so changing it affects stored
    // lists.
    EXPECT_EQ(RUNTIME_CLASS(CMidiEventList)->m_wSchema, 9u);
}

TEST(MidiEventTest, WithoutPoolRoomALongMessageLeavesTheEventEmpty)
{
    CVGlobal tiny;
    tiny.SetQuiet(TRUE);
    // 32 bytes cannot hold the 40-byte message below.
    ASSERT_TRUE(tiny.ReserveMemoryPool(32));
    CVGlobal* saved = g_pCurrentPool;
    g_pCurrentPool = &tiny;
    const BYTE sysex[40] = {0xF0};
    CMidiEvent event(7, 40, sysex);
    // Put back before the function ends, because the global would otherwise point at the destroyed
    // local pool.
    g_pCurrentPool = saved;
    EXPECT_EQ(event.GetLength(), 0);
    EXPECT_EQ(event.GetTime(), 7u);
}
