// Memory objects whose position a byte seek left outside their samples.
#include <gtest/gtest.h>

#include <vector>

#include "engine/AudioObject.h"
#include "engine/AudioPosition.h"

namespace {

AudioFormat Mono16() {
    AudioFormat f{};
    AudioFormatSet(&f, 8000.0f, 2, AudioStyleSigned, 1);
    return f;
}

TEST(MemoryPositionTest, WritePastTheEndAppendsAndStaysInsideTheBuffer) {
    AudioFormat f = Mono16();
    AudioObject* o = AudioObjectNewMemory(&f, nullptr, 0);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    const int32_t first[] = {1 << 16, 2 << 16, 3 << 16};
    const int32_t more[] = {4 << 16, 5 << 16};
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(o, first, 3, &written), AudioOk);
    // Far beyond the 6 bytes written so far. The next write must land at sample 3 and not at this
    // offset.
    ASSERT_EQ(AudioObjectSeekByte(o, 1 << 20), AudioOk);
    ASSERT_EQ(AudioObjectWrite(o, more, 2, &written), AudioOk);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(AudioObjectGetLength(o), 5);

    // Reads the samples through a second object over the same buffer, so the position that the
    // seek and writes left in `o` plays no part.
    AudioObject* r = AudioObjectFromBuffer(&f, AudioObjectGetBuffer(o), 5);
    std::vector<int32_t> back(5, 0);
    int read = 0;
    ASSERT_EQ(AudioObjectRead(r, back.data(), 5, &read), AudioOk);
    EXPECT_EQ(read, 5);
    EXPECT_EQ(back, (std::vector<int32_t>{1 << 16, 2 << 16, 3 << 16, 4 << 16, 5 << 16}));
    AudioObjectClose(r);
    AudioObjectClose(o);
}

TEST(MemoryPositionTest, ReadBeforeOrPastTheSamplesDeliversNothing) {
    AudioFormat f = Mono16();
    std::vector<int32_t> store(4, 0x01000100);
    // Four 32-bit words hold eight 16-bit samples, so the valid byte positions are 0 to 15.
    AudioObject* o = AudioObjectFromBuffer(&f, store.data(), 8);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    // -2 is one sample before the start and 16 is the first byte past the end; the other two lie
    // far outside.
    for (int32_t byte : {-1000, -2, 16, 1 << 20}) {
        ASSERT_EQ(AudioObjectSeekByte(o, byte), AudioOk);
        // A marker value: a read that delivers nothing must leave it alone.
        int32_t sample = 7;
        EXPECT_EQ(AudioObjectReadOne(o, &sample), AudioEndOfFile) << byte;
        EXPECT_EQ(sample, 7) << byte;
    }
    AudioObjectClose(o);
}

}  // namespace
