// Pattern streams: exact bytes, reading back, truncated data and the note
// searches over a pattern.
#include <gtest/gtest.h>

#include "PatternSupport.h"
#include "model/MidiEvent.h"

using Bytes = std::vector<BYTE>;

// Reset alone leaves a four-byte length header, all zero because no event follows it. Rewind then
// returns kMidiEndOfEvents instead of 0 and the position stays at 0, so a caller has to check its
// result before reading.
TEST(PatternStreamTest, FreshlyResetStreamHoldsOnlyTheHeader)
{
    CMemMidiFile stream;
    stream.Reset(0, 1, TICKS_PER_BEAT);
    EXPECT_EQ(StreamBytes(stream), (Bytes{0, 0, 0, 0}));
    EXPECT_FALSE(stream.HasEvents());
    EXPECT_EQ(stream.Rewind(), kMidiEndOfEvents);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_EQ(stream.GetLength(), 0u);
    EXPECT_EQ(stream.GetDivision(), 480);
}

TEST(PatternStreamTest, NotePairIsStoredWithAbsoluteTicksAndALengthHeader)
{
    CMemMidiFile stream;
    WritePattern(stream, {On(480, 60, 127), Off(960, 60, 127)});
    // The 0x0A counts the ten bytes after the header: two events, each a two-byte tick and three
    // message bytes. 480 is 3 * 128 + 96, hence 0x83 0x60; 960 is 7 * 128 + 64, hence 0x87 0x40.
    // The second tick is 960 itself, not the distance of 480 that a standard MIDI file would
    // store.
    EXPECT_EQ(StreamBytes(stream), (Bytes{0x00, 0x00, 0x00, 0x0A, 0x83, 0x60, 0x90, 0x3C, 0x7F, 0x87, 0x40, 0x80,
                                         0x3C, 0x7F}));
    EXPECT_EQ(stream.GetPosition(), 4u);  // FinishTrack leaves the position after the header

    ASSERT_EQ(stream.Rewind(), 0);
    CMidiEvent event;
    ASSERT_EQ(stream.ReadEvent(event), 0);
    EXPECT_EQ(event.GetTime(), 480u);
    EXPECT_EQ(event.GetLength(), 3);
    ASSERT_EQ(stream.ReadEvent(event), 0);
    EXPECT_EQ(event.GetTime(), 960u);
    EXPECT_EQ(event.GetStatus(), 0x80);
    EXPECT_EQ(stream.ReadEvent(event), kMidiEndOfEvents);
}

TEST(PatternStreamTest, TicksAreVariableLengthQuantities)
{
    // A quantity holds seven bits per byte, with the top bit set on every byte but the last, so
    // four bytes carry 28 bits. That is why readBack can differ from tick: 0x10000080 loses bit 28
    // and comes back as 0x80.
    struct Case {
        DWORD tick;
        Bytes quantity;
        DWORD readBack;
    };
    const Case cases[] = {
        {0, {0x00}, 0},
        {127, {0x7F}, 127},
        {128, {0x81, 0x00}, 128},
        {1u << 21, {0x81, 0x80, 0x80, 0x00}, 1u << 21},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF},
        {0x10000080, {0x81, 0x00}, 0x80},  // bits above 28 are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        CMemMidiFile stream;
        WritePattern(stream, {On(c.tick, 60)});
        // The header counts the tick's bytes plus three message bytes. The longest case gives 4 +
        // 3 = 7, so the upper three header bytes stay zero.
        Bytes expected = {0, 0, 0, BYTE(c.quantity.size() + 3)};
        expected.insert(expected.end(), c.quantity.begin(), c.quantity.end());
        expected.insert(expected.end(), {0x90, 60, 100});
        EXPECT_EQ(StreamBytes(stream), expected);
        DWORD tick = 0;
        BYTE message[3] = {};
        ASSERT_EQ(stream.Rewind(), 0);
        ASSERT_EQ(stream.ReadEventBytes(tick, message), 0);
        EXPECT_EQ(tick, c.readBack);
    }
}

TEST(PatternStreamTest, ProgramChangeAndPressureHaveOneDataByte)
{
    CMemMidiFile stream;
    // The fourth value of the 0xC3 and 0xD1 events is a filler that must not reach the stream. The
    // header confirms it: 3 + 3 + 4 = 10 bytes.
    WritePattern(stream, {{0, 0xC3, 5, 0}, {10, 0xD1, 64, 0}, {20, 0xB0, 7, 100}});
    EXPECT_EQ(StreamBytes(stream), (Bytes{0, 0, 0, 10, 0x00, 0xC3, 0x05, 0x0A, 0xD1, 0x40, 0x14, 0xB0, 0x07, 0x64}));
    ASSERT_EQ(stream.Rewind(), 0);
    CMidiEvent event;
    ASSERT_EQ(stream.ReadEvent(event), 0);
    EXPECT_EQ(event.GetLength(), 2);
    // The event splits the stored 0xC3 into the kind, 0xC0, and channel 3.
    EXPECT_EQ(event.GetStatus(), 0xC0);
    EXPECT_EQ(event.GetChannel(), 3);
    EXPECT_EQ(event.GetData1(), 5);

    // A 2-byte read leaves the third byte of the caller's message alone.
    ASSERT_EQ(stream.Rewind(), 0);
    DWORD tick = 0;
    BYTE message[3] = {0xAA, 0xAA, 0xAA};
    ASSERT_EQ(stream.ReadEventBytes(tick, message), 0);
    EXPECT_EQ(message[2], 0xAA);
}

TEST(PatternStreamTest, WriteMidiEventAppendsAllItsBytes)
{
    CMemMidiFile stream;
    stream.Reset(0, 1, TICKS_PER_BEAT);
    const BYTE noteOn[3] = {0x91, 62, 90};
    const BYTE program[2] = {0xC2, 9};
    EXPECT_EQ(stream.WriteMidiEvent(CMidiEvent(200, 3, noteOn)), 0);
    EXPECT_EQ(stream.WriteMidiEvent(CMidiEvent(300, 2, program)), 0);
    stream.FinishTrack();
    // 200 is 1 * 128 + 72 and 300 is 2 * 128 + 44. The events take 5 and 4 bytes, which makes the
    // 9 in the header.
    EXPECT_EQ(StreamBytes(stream), (Bytes{0, 0, 0, 9, 0x81, 0x48, 0x91, 62, 90, 0x82, 0x2C, 0xC2, 9}));
}

TEST(PatternStreamTest, EveryTruncationEndsReadingCleanly)
{
    CMemMidiFile full;
    // The ticks run backwards, from 2097152 to 300000, and are stored as given. Their sizes differ
    // too, four bytes and then three, so the cuts fall at varied places inside an event.
    WritePattern(full, {On(1u << 21, 60), {300000, 0xC0, 3, 0}, Off(400000, 60)});
    const Bytes bytes = StreamBytes(full);
    // Offsets just past each event, counted from the start of the header: 4 + 4 + 3 = 11, then 3 +
    // 2 more is 16, then 3 + 3 more is 22. A cut at 15 therefore leaves one complete event, a cut
    // at 16 two.
    const size_t eventEnds[] = {11, 16, 22};
    for (size_t size = 0; size <= bytes.size(); ++size) {
        SCOPED_TRACE(size);
        CMemMidiFile cut;
        // From size 4 on the copied header still claims all 18 bytes, so the reader cannot go by
        // it alone and has to stop where the data ends. Below 4 even the header is incomplete.
        SetStreamBytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size)));
        size_t complete = 0;
        for (size_t end : eventEnds)
            complete += end <= size ? 1 : 0;
        int read = 0;
        if (cut.Rewind() == 0) {
            DWORD tick = 0;
            BYTE message[3] = {};
            while (cut.ReadEventBytes(tick, message) == 0)
                ++read;
        }
        EXPECT_EQ(read, int(complete));
        // The results of these three are not checked; they only have to return on cut data.
        cut.GetLength();
        cut.CountNoteOns(0);
        cut.GetVelocityGain();
    }
}

TEST(PatternStreamTest, LengthAndFirstNoteTimeRoundToWholeBars)
{
    struct Case {
        std::initializer_list<PatternEvent> events;
        DWORD length;
        DWORD firstNoteTime;
    };
    // GetLength is the plain tick of the last event; only the first note time is rounded, and only
    // without a note-on. A bar is 4 * 480 = 1920 ticks, so 3839 rounds up to 3840, while 3840
    // already is a whole number of bars and stays.
    const Case cases[] = {
        {{{0, 0xB0, 7, 100}, {3839, 0xB0, 7, 90}}, 3839, 3840},
        {{{0, 0xB0, 7, 100}, {3840, 0xB0, 7, 90}}, 3840, 3840},
        {{{0, 0xB0, 7, 100}, On(700, 60), Off(900, 60)}, 900, 700},
        {{On(0, 60, 0)}, 0, 0},  // a note-on of velocity 0 counts as a note-on
    };
    for (const Case& c : cases) {
        CMemMidiFile stream;
        WritePattern(stream, c.events);
        EXPECT_EQ(stream.GetLength(), c.length);
        EXPECT_EQ(stream.GetPosition(), stream.GetDataSize());
        // GetLength has left the position at the end of the data, and GetFirstNoteTime searches
        // from the current position, so without this it would miss the notes.
        stream.Rewind();
        EXPECT_EQ(stream.GetFirstNoteTime(), c.firstNoteTime);
        EXPECT_EQ(stream.GetPosition(), 4u);
    }
}

TEST(PatternStreamTest, FirstNoteSearchesFromTheStartAndKeepsThePosition)
{
    CMemMidiFile stream;
    WritePattern(stream, {{0, 0xC0, 1, 0}, On(240, 64, 90), Off(480, 64), On(960, 67, 80)});
    stream.Rewind();
    DWORD tick = 0;
    BYTE message[3];
    stream.ReadEventBytes(tick, message);
    // The second read passes the note-on at 240, so GetFirstNote can find it only by going back to
    // the start.
    stream.ReadEventBytes(tick, message);
    const DWORD position = stream.GetPosition();
    BYTE status = 0, key = 0, velocity = 0;
    EXPECT_EQ(stream.GetFirstNote(status, key, velocity), 240u);
    EXPECT_EQ(status, 0x90);
    EXPECT_EQ(key, 64);
    EXPECT_EQ(velocity, 90);
    EXPECT_EQ(stream.GetPosition(), position);
    // From the current position the next note-on is the one at 960.
    EXPECT_EQ(stream.GetFirstNoteTime(), 960u);

    CMemMidiFile silent;
    WritePattern(silent, {{100, 0xB0, 1, 2}});
    EXPECT_EQ(silent.GetFirstNote(status, key, velocity), 1920u);
    // The three variables still hold 0x90, 64 and 90 from the search above, so this shows that a
    // search without a result clears them.
    EXPECT_EQ(status | key | velocity, 0);
}

TEST(PatternStreamTest, NoteCountsTimesAndLengths)
{
    CMemMidiFile stream;
    WritePattern(stream, {On(0, 60), On(0, 64), Off(200, 60), Off(300, 64), On(480, 62), On(1000, 65), Off(1100, 65)});
    // A limit of 0 means the whole pattern, not tick 0, which has just two note-ons. Any other
    // limit is inclusive: 480 takes in the note at 480, 479 does not.
    EXPECT_EQ(stream.CountNoteOns(0), 4);
    EXPECT_EQ(stream.CountNoteOns(480), 3);
    EXPECT_EQ(stream.CountNoteOns(479), 2);

    CDWordArray ticks;
    EXPECT_EQ(stream.GetNoteOnTimes(ticks, 480), 0);
    ASSERT_EQ(ticks.GetSize(), 3);
    EXPECT_EQ(ticks[0], 0u);
    EXPECT_EQ(ticks[1], 0u);
    EXPECT_EQ(ticks[2], 480u);

    // Matching note-offs: each note's own length; an unmatched note lasts to the end + 1.
    struct Note {
        DWORD tick, length;
        BYTE key;
    };
    // Key 62 has no note-off, so it lasts from 480 to one past the last event at 1100, which is
    // 621 ticks. The search for a note-off must not consume what it passes: key 64 is still the
    // next note after key 60.
    const Note matched[] = {{0, 200, 60}, {0, 300, 64}, {480, 1100 - 480 + 1, 62}};
    stream.Rewind();
    for (const Note& n : matched) {
        DWORD tick = 0, length = 0;
        BYTE key = 0;
        ASSERT_EQ(stream.ReadNextNote(tick, length, key, TRUE), 0);
        EXPECT_EQ(tick, n.tick);
        EXPECT_EQ(length, n.length);
        EXPECT_EQ(key, n.key);
    }
    // Without matching: the time to the next note-on, the last one to the end of its bar.
    const Note unmatched[] = {{0, 0, 60}, {0, 480, 64}, {480, 520, 62}, {1000, 1920 - 1000, 65}};
    stream.Rewind();
    for (const Note& n : unmatched) {
        DWORD tick = 0, length = 0;
        BYTE key = 0;
        // Key 60 gets length 0 because key 64 starts on the same tick. A caller has to expect zero
        // lengths in this mode.
        ASSERT_EQ(stream.ReadNextNote(tick, length, key, FALSE), 0);
        EXPECT_EQ(tick, n.tick);
        EXPECT_EQ(length, n.length);
    }
    DWORD tick = 0, length = 0;
    BYTE key = 0;
    EXPECT_EQ(stream.ReadNextNote(tick, length, key, FALSE), kMidiEndOfEvents);
}

TEST(PatternStreamTest, VelocityGainLiftsTheLoudestNoteToFullScale)
{
    struct Case {
        std::initializer_list<PatternEvent> events;
        double gain;
    };
    // The gain is 127 divided by the loudest note-on velocity, here 127 / 100. The note-off's 127
    // and the controller's 100 do not count. With no note-on, or only velocity 0, there is nothing
    // to divide by and the gain stays 1.0.
    const Case cases[] = {
        {{On(0, 60, 64), On(10, 62, 100), Off(20, 60, 127)}, 1.27},
        {{{0, 0xB0, 7, 100}}, 1.0},
        {{On(0, 60, 127), On(10, 62, 20)}, 1.0},
        {{On(0, 60, 0)}, 1.0},
    };
    for (const Case& c : cases) {
        CMemMidiFile stream;
        WritePattern(stream, c.events);
        EXPECT_DOUBLE_EQ(stream.GetVelocityGain(), c.gain);
    }
}
