/*
 * Turns event lists or raw bytes into pattern streams, and streams or player buffers back into
 * values a test can compare. WritePattern resets, writes and finishes in that order. The
 * environment reserves the main pool before the first test runs and frees it after the last.
 */
#include "PatternSupport.h"

#include <gtest/gtest.h>

#include "mixer/VGlobal.h"

namespace {

// Every pool-allocated object of the tests comes from one reserved main pool.
class PoolEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_MainPool.SetQuiet(TRUE);
        ASSERT_TRUE(g_MainPool.ReserveMemoryPool(8 * 1024 * 1024));
        g_pCurrentPool = &g_MainPool;
    }
    void TearDown() override { g_MainPool.FreeMemoryPool(); }
};

// Registration happens during static initialization, ahead of the test run; GoogleTest then owns
// and deletes the object.
[[maybe_unused]] ::testing::Environment* const g_poolEnvironment =
    ::testing::AddGlobalTestEnvironment(new PoolEnvironment);

}  // namespace

void WritePattern(CMemMidiFile& stream, std::initializer_list<PatternEvent> events)
{
    stream.Reset(0, 1, TICKS_PER_BEAT);
    for (const PatternEvent& e : events) {
        const BYTE message[3] = {e.status, e.data1, e.data2};
        stream.WriteEvent(e.tick, message);
    }
    stream.FinishTrack();
}

std::vector<BYTE> StreamBytes(CMemMidiFile& stream)
{
    // Tests check the position after comparing bytes, so it is put back.
    const DWORD saved = stream.GetPosition();
    std::vector<BYTE> bytes(stream.GetDataSize());
    stream.SeekToBegin();
    stream.Read(bytes.data(), UINT(bytes.size()));
    stream.Seek(LONG(saved), CFile::begin);
    return bytes;
}

void SetStreamBytes(CMemMidiFile& stream, const std::vector<BYTE>& bytes)
{
    // Emptied first, so shorter data leaves no old tail behind.
    stream.SetLength(0);
    stream.SeekToBegin();
    stream.Write(bytes.data(), UINT(bytes.size()));
    stream.SeekToBegin();
}

std::vector<Message> Messages(const BYTE* buffer, short length)
{
    std::vector<Message> messages;
    // An incomplete last message is dropped: length 7 gives two messages.
    for (short i = 0; i + 3 <= length; i += 3)
        messages.push_back({buffer[i], buffer[i + 1], buffer[i + 2]});
    return messages;
}
