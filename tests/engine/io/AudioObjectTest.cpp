// Formats, status texts and memory objects.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/AudioObject.h"
#include "engine/SoundFormat.h"

namespace {

// Covers the format functions, the error texts and objects whose samples live in memory.
// MakeFormat starts from zeros and lets AudioFormatSet fill the fields, while tests needing a
// style the setter rejects initialise the struct directly. Memory objects are either written,
// through AudioObjectNewMemory, or read, through AudioObjectFromBuffer, and the round-trip test
// joins the two by reading from the writer's buffer. Samples pass through calls as 32-bit values,
// left-aligned unless AudioObjectSetLeftAlign turns that off.
AudioFormat MakeFormat(float rate, int size, int style, int channels) {
    AudioFormat f{};
    AudioFormatSet(&f, rate, size, style, channels);
    return f;
}

TEST(AudioFormatTest, SetKeepsOnlyValuesItAccepts) {
    // Each field is judged separately: a rejected style leaves size and channels as given.
    struct Case {
        int size, style, channels;
        int16_t wantSize;
        int wantStyle, wantChannels;
    } cases[] = {
        {2, 2, 2, 2, 2, 2},
        {2, 1, 2, 2, -1, 2},   // unsigned is not accepted here
        {5, 2, 1, 0, 2, 1},    // size 5 -> unset
        {1, 3, 3, 1, -1, -1},  // u-law style and 3 channels -> unset
        {4, 2, 4, 4, 2, 4},
    };
    for (const Case& c : cases) {
        AudioFormat f = MakeFormat(44100.0f, c.size, c.style, c.channels);
        EXPECT_EQ(f.rate, 44100.0f);
        // A 0 in the table stands for an unset size, which the format stores as -1.
        EXPECT_EQ(f.size, c.wantSize == 0 ? -1 : c.wantSize) << c.size;
        EXPECT_EQ(f.style, c.wantStyle) << c.style;
        EXPECT_EQ(f.channels, c.wantChannels) << c.channels;
    }
    EXPECT_EQ(AudioFormatSet(nullptr, 1, 1, 1, 1), AudioCallerError);
}

TEST(AudioFormatTest, CloneAndEqual) {
    AudioFormat f = MakeFormat(22050.0f, 2, 2, 1);
    AudioFormat* copy = AudioFormatClone(&f);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(AudioFormatEqual(&f, copy));
    // The copy is independent: changing its channels makes the two differ. The caller has to free
    // it.
    AudioFormatSetChannels(copy, 2);
    EXPECT_FALSE(AudioFormatEqual(&f, copy));
    AudioFormatFree(copy);
    EXPECT_EQ(AudioFormatClone(nullptr), nullptr);
}

TEST(AudioErrorTest, Texts) {
    EXPECT_STREQ(AudioErrorText(0), "");
    EXPECT_STREQ(AudioErrorText(6), "File input or output error");
    EXPECT_STREQ(AudioErrorText(9), "Unsupported soundfile format");
    EXPECT_STREQ(AudioErrorText(13), "Dropped samples");
    // Codes without a text give an empty string, not a null pointer, so callers can print the
    // result directly.
    EXPECT_STREQ(AudioErrorText(14), "");
    EXPECT_STREQ(AudioErrorText(-1), "");
    EXPECT_STREQ(AudioErrorText(101), "");
}

TEST(MemoryObjectTest, NewMemoryStartsEmptyWithDefaultCapacityAndGrows) {
    AudioFormat f = MakeFormat(44100.0f, 2, 2, 1);
    // A requested length of 0 selects the default capacity of 1024 and leaves the length at 0.
    AudioObject* o = AudioObjectNewMemory(&f, nullptr, 0);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(o), 0);
    EXPECT_EQ(o->capacity, 1024);
    EXPECT_EQ(AudioObjectGetType(o), AudioMemoryWrite);
    EXPECT_STREQ(AudioObjectGetKindName(o), "mem");

    std::vector<int32_t> in(1500);
    // The values run from -750 to 749 in the upper 16 bits, so storing them as 16-bit words loses
    // nothing.
    for (int i = 0; i < 1500; ++i) in[i] = (i - 750) * 65536;
    int written = 0;
    EXPECT_EQ(AudioObjectWrite(o, in.data(), 1500, &written), AudioOk);
    EXPECT_EQ(written, 1500);
    // 5048 equals 2 * (1024 + 1500). A different growth rule would have to change this number.
    EXPECT_EQ(o->capacity, 5048);
    EXPECT_EQ(AudioObjectGetLength(o), 1500);
    const int16_t* words = reinterpret_cast<const int16_t*>(AudioObjectGetBuffer(o));
    EXPECT_EQ(words[0], -750);
    EXPECT_EQ(words[1499], 749);

    // A written memory object cannot be read.
    int32_t x;
    // Starts at a nonzero value so the check below proves that the refused read sets the count to
    // 0.
    int read = 5;
    EXPECT_EQ(AudioObjectRead(o, &x, 1, &read), AudioCallerError);
    EXPECT_EQ(read, 0);
    AudioObjectClose(o);
}

TEST(MemoryObjectTest, CallersBufferNeverGrowsAndOverflowIsReported) {
    AudioFormat f = MakeFormat(44100.0f, 4, 2, 1);
    std::vector<int32_t> store(128, 0);
    AudioObject* o = AudioObjectNewMemory(&f, store.data(), 128);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    std::vector<int32_t> in(130, 7);
    int written = 0;
    EXPECT_EQ(AudioObjectWrite(o, in.data(), 128, &written), AudioOk);
    EXPECT_EQ(written, 128);
    int32_t one = 99;
    // The buffer is exactly full, so nothing fits: the count is 0, and the pointer and length
    // checked next must not change.
    EXPECT_EQ(AudioObjectWrite(o, &one, 1, &written), AudioDroppedSamples);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(AudioObjectGetBuffer(o), store.data());
    EXPECT_EQ(AudioObjectGetLength(o), 128);
    AudioObjectClose(o);  // does not free the caller's buffer
    EXPECT_EQ(store[127], 7);

    // A partly fitting write keeps what fits and counts only that.
    std::vector<int32_t> small(4, 0);
    o = AudioObjectNewMemory(&f, small.data(), 4);
    EXPECT_EQ(AudioObjectWrite(o, in.data(), 3, &written), AudioOk);
    EXPECT_EQ(AudioObjectWrite(o, in.data(), 3, &written), AudioDroppedSamples);
    // Three of the four places are taken, so one sample of the second three is kept. The status
    // alone does not tell how many were dropped.
    EXPECT_EQ(written, 1);
    AudioObjectClose(o);
}

TEST(MemoryObjectTest, ReadsEachLayoutLeftAndRightAligned) {
    // Left is the value moved to the top of 32 bits, right the plain value. An unset style (-1)
    // reads one byte as unsigned, where 0x80 is silence, but two bytes as signed, where 0x8000 is
    // -32768. Styles 3 and 4 expand one byte to a 16-bit value, so they move up by 16 bits and not
    // 24.
    struct Case {
        int size, style;
        std::vector<unsigned char> bytes;
        int32_t left, right;
    } cases[] = {
        {1, -1, {0x80}, 0, 0},
        {1, 1, {0xFF}, 0x7F000000, 0x7F},
        {1, 2, {0xFF}, -0x1000000, -1},
        {1, 3, {0x00}, -32124 * 65536, -32124},
        {1, 4, {0xD5}, 8 * 65536, 8},
        {2, -1, {0x00, 0x80}, INT32_MIN, -32768},
        {2, 1, {0x00, 0x80}, 0, 0},
        {4, 2, {0x78, 0x56, 0x34, 0x12}, 0x12345678, 0x12345678},
    };
    for (const Case& c : cases) {
        AudioFormat f{8000.0f, static_cast<int16_t>(c.size), c.style, 1};
        std::vector<int32_t> store(1, 0);
        // The bytes are laid out little-endian, so the expected values assume a little-endian
        // host.
        std::memcpy(store.data(), c.bytes.data(), c.bytes.size());
        AudioObject* o = AudioObjectFromBuffer(&f, store.data(), 1);
        ASSERT_EQ(AudioObjectGetError(o), AudioOk);
        int32_t x = 0;
        EXPECT_EQ(AudioObjectReadOne(o, &x), AudioOk);
        EXPECT_EQ(x, c.left) << c.size << "/" << c.style;
        EXPECT_EQ(AudioObjectReadOne(o, &x), AudioEndOfFile);
        // At the end of the data a block read still succeeds with a count of 0, unlike the single
        // read above, which reports the end. Callers must look at the count.
        int read = 3;
        EXPECT_EQ(AudioObjectRead(o, &x, 5, &read), AudioOk);
        EXPECT_EQ(read, 0);
        // Puts the object back at its first sample, so that the one sample can be read again with
        // the other alignment.
        AudioObjectSetup(o);
        AudioObjectSetLeftAlign(o, 0);
        EXPECT_EQ(AudioObjectReadOne(o, &x), AudioOk);
        EXPECT_EQ(x, c.right) << c.size << "/" << c.style;
        AudioObjectClose(o);
    }
}

TEST(MemoryObjectTest, WriteThenReadRoundTripsEveryLayout) {
    const std::vector<int32_t> in = {0, 0x7FFF0000, INT32_MIN, 0x12340000, -0x56780000};
    struct Case {
        int size, style;
        int bits;  // bits that survive
    } cases[] = {{1, -1, 8}, {1, 2, 8}, {2, 1, 16}, {2, 2, 16}, {4, 2, 32}};
    for (const Case& c : cases) {
        AudioFormat f{8000.0f, static_cast<int16_t>(c.size), c.style, 1};
        AudioObject* w = AudioObjectNewMemory(&f, nullptr, 0);
        int written = 0;
        ASSERT_EQ(AudioObjectWrite(w, in.data(), 5, &written), AudioOk);
        // The reader works on the writer's buffer, so the writer stays open until the reader is
        // closed.
        AudioObject* r = AudioObjectFromBuffer(&f, AudioObjectGetBuffer(w), 5);
        int32_t out[5];
        int read = 0;
        ASSERT_EQ(AudioObjectRead(r, out, 5, &read), AudioOk);
        ASSERT_EQ(read, 5);
        for (int i = 0; i < 5; ++i) {
            // For 8 bits the mask is 0xFF000000: 0x12340000 comes back as 0x12000000, and
            // -0x56780000 (0xA9880000) as 0xA9000000. The lost bits are cut off, not rounded.
            int32_t mask = c.bits == 32 ? -1 : static_cast<int32_t>(0xFFFFFFFFu << (32 - c.bits));
            EXPECT_EQ(out[i], in[i] & mask) << c.size << "/" << c.style << " #" << i;
        }
        AudioObjectClose(r);
        AudioObjectClose(w);
    }
}

TEST(MemoryObjectTest, NullArgumentsAndAccessors) {
    AudioFormat f = MakeFormat(8000.0f, 2, 2, 2);
    // Creation reports bad arguments by returning null, while reads and writes return an error
    // code. Closing null is accepted.
    EXPECT_EQ(AudioObjectFromBuffer(nullptr, nullptr, 10), nullptr);
    EXPECT_EQ(AudioObjectNewMemory(&f, nullptr, -1), nullptr);
    EXPECT_EQ(AudioObjectRead(nullptr, nullptr, 1, nullptr), AudioCallerError);
    EXPECT_EQ(AudioObjectWrite(nullptr, nullptr, 1, nullptr), AudioCallerError);
    AudioObjectClose(nullptr);

    // The length passed in counts frames: 400 stereo frames are 800 samples, 1600 bytes and 400 /
    // 8000 = 0.05 seconds. No samples are read, so a null buffer will do.
    AudioObject* o = AudioObjectFromBuffer(&f, nullptr, 400);
    EXPECT_EQ(AudioObjectGetLength(o), 800);
    EXPECT_EQ(AudioObjectGetFrames(o), 400);
    EXPECT_FLOAT_EQ(AudioObjectGetSeconds(o), 0.05f);
    EXPECT_EQ(AudioObjectGetByteLength(o), 1600);
    EXPECT_TRUE(AudioObjectIsSeekable(o));
    EXPECT_FALSE(AudioObjectIsDevice(o));
    EXPECT_EQ(AudioObjectSetName(o, "block"), AudioOk);
    EXPECT_STREQ(AudioObjectGetName(o), "block");
    // The answer is the memory kind even though another was asked for.
    EXPECT_EQ(AudioObjectSetRequestedKind(o, SoundKindWav), SoundKindMemory);
    AudioObjectClose(o);
}

TEST(LevelGateTest, QuietSignalIsSilencedAndLoudSignalNormalised) {
    AudioFormat f = MakeFormat(8000.0f, 4, 2, 1);
    std::vector<int32_t> quiet(200, 2147483647 / 1000);  // -60 dB, below a -40 dB threshold
    AudioObject* o = AudioObjectFromBuffer(&f, quiet.data(), 200);
    AudioObjectSetLevelGate(o, 0.01f, -40.0f, -6.0f);
    // Filled with ones so that the zeros found afterwards must have been written by the read.
    std::vector<int32_t> out(200, 1);
    int read = 0;
    ASSERT_EQ(AudioObjectRead(o, out.data(), 200, &read), AudioOk);
    ASSERT_EQ(read, 200);
    for (int32_t x : out) EXPECT_EQ(x, 0);
    AudioObjectClose(o);

    // A quarter of full scale is about -12 dB and the target is -6 dB, or 10^(-6/20) = 0.501 of
    // full scale, so the gain is about 2. The output still holds zeros from the quiet pass, so a
    // read that wrote nothing would fail.
    std::vector<int32_t> loud(200, 2147483647 / 4);  // -12 dB steady
    o = AudioObjectFromBuffer(&f, loud.data(), 200);
    AudioObjectSetLevelGate(o, 0.01f, -40.0f, -6.0f);
    ASSERT_EQ(AudioObjectRead(o, out.data(), 200, &read), AudioOk);
    // The envelope equals the steady level, so samples come out at -6 dB.
    EXPECT_NEAR(out[199] / 2147483647.0, 0.501, 0.01);
    AudioObjectClose(o);
}

}  // namespace
