// The MIDI file writer: delta quantities, counted bytes, and a writer
// without a stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "model/MidiFile.h"
#include "model/MidiFileWriter.h"

namespace {

// Runs CMidiFileWriter on temporary files and compares the bytes that arrive with expected
// sequences. A writer must be attached to a stream before its events go anywhere; each event is a
// variable-length quantity followed by its message bytes. The running track byte count is checked
// next to the bytes, because some calls leave it alone. The helper here flushes, takes the write
// position as the size, rewinds and reads everything back.
std::vector<BYTE> Written(FILE* stream)
{
    std::fflush(stream);
    std::vector<BYTE> bytes(size_t(std::ftell(stream)));
    std::rewind(stream);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), stream);
    bytes.resize(read);
    return bytes;
}

}  // namespace

TEST(MidiFileWriterTest, EventsAreDeltaQuantitiesThenTheirBytes)
{
    struct Case {
        DWORD delta;
        std::vector<BYTE> quantity;
    };
    // Seven bits go in each byte, highest group first, with bit 7 set on all but the last. 200 is
    // 1 * 128 + 72, which gives 0x81 0x48.
    const Case cases[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x81, 0x00}}, {200, {0x81, 0x48}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0x10000000, {0x00}},  // four bytes at most: higher bits are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        FILE* stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        CMidiFileWriter writer;
        writer.Attach(stream);
        EXPECT_TRUE(writer.WriteEvent3(c.delta, 0x90, 0x3C, 0x64));
        std::vector<BYTE> expected = c.quantity;
        expected.insert(expected.end(), {0x90, 0x3C, 0x64});
        EXPECT_EQ(Written(stream), expected);
        // The count covers the quantity as well as the three message bytes: 5 for a delta of 200.
        EXPECT_EQ(writer.GetTrackBytes(), DWORD(expected.size()));
    }
}

TEST(MidiFileWriterTest, CountingIsTheCallersChoice)
{
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    CMidiFileWriter writer;
    writer.Attach(stream);
    // 300 is 2 * 128 + 44, so 0x82 0x2C reaches the stream both times, but only the second call
    // adds its two bytes.
    writer.WriteVarLen(300, false);
    EXPECT_EQ(writer.GetTrackBytes(), 0u);
    writer.WriteVarLen(300, true);
    EXPECT_EQ(writer.GetTrackBytes(), 2u);
    const BYTE sysex[4] = {0xF0, 1, 2, 0xF7};
    EXPECT_TRUE(writer.WriteEvent(0, sysex, 4, false));  // the delta is always counted
    EXPECT_EQ(writer.GetTrackBytes(), 3u);
    // One delta byte and two message bytes take the count from 3 to 6.
    EXPECT_TRUE(writer.WriteEvent2(5, 0xC0, 3));
    EXPECT_EQ(writer.GetTrackBytes(), 6u);
    EXPECT_EQ(Written(stream), (std::vector<BYTE>{0x82, 0x2C, 0x82, 0x2C, 0x00, 0xF0, 1, 2, 0xF7, 0x05, 0xC0, 3}));
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
}

TEST(MidiFileWriterTest, WriterWithoutAStreamDropsEverything)
{
    CMidiFileWriter writer;
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.WriteEvent3(200, 0x90, 0x3C, 0x64));
    EXPECT_FALSE(writer.WriteEvent2(0, 0xC0, 1));
    writer.WriteVarLen(1000, true);
    EXPECT_EQ(writer.GetTrackBytes(), 0u);
    // Closing must be harmless both without a stream and when repeated.
    writer.Close();
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
}

TEST(MidiFileWriterTest, FileClassOfThePatternFamilyIsRegistered)
{
    CObject* file = RUNTIME_CLASS(CMidiFile)->CreateObject();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_EQ(RUNTIME_CLASS(CMidiFile)->m_wSchema, 1u);
    delete file;
}
