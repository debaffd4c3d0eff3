// Conversion of mixer samples into the ASIO driver's sample types.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "mixer/AsioSamples.h"

namespace {

// Where `size` is 2, the last two entries of `bytes` are not compared.
struct TypeCase {
    ASIOSampleType type;
    SHORT value;
    std::array<unsigned char, 4> bytes;  // as stored, first `size` of them
    LONG size;
};

TEST(AsioSamples, EachSupportedTypeStoresTheSampleAsItsFormatMeans) {
    // The expected bytes are written out by hand. For example, 0x1234 moved up 2 bits is 0x48D0,
    // stored lowest byte first as D0 48 00 00; moved up 4 bits it is 0x12340, stored as 40 23 01
    // 00.
    const TypeCase cases[] = {
        {ASIOSTInt16LSB, -2, {0xFE, 0xFF}, 2},
        {ASIOSTInt16MSB, -2, {0xFF, 0xFE}, 2},
        {ASIOSTInt32LSB, -1, {0xFF, 0xFF, 0xFE, 0xFF}, 4},  // -65537
        {ASIOSTInt32LSB, 32767, {0xFF, 0x7F, 0xFF, 0x7F}, 4},
        {ASIOSTInt32LSB, -32768, {0x00, 0x00, 0x00, 0x80}, 4},  // not wrapped to +0x7FFF8000
        {ASIOSTInt32MSB, 1, {0x00, 0x01, 0x00, 0x01}, 4},
        {ASIOSTInt32LSB16, -1, {0xFF, 0xFF, 0xFF, 0xFF}, 4},
        {ASIOSTInt32LSB16, 0x1234, {0x34, 0x12, 0x00, 0x00}, 4},
        {ASIOSTInt32MSB16, 0x1234, {0x00, 0x00, 0x12, 0x34}, 4},
        {ASIOSTInt32LSB18, 0x1234, {0xD0, 0x48, 0x00, 0x00}, 4},
        {ASIOSTInt32MSB18, -1, {0xFF, 0xFF, 0xFF, 0xFC}, 4},
        {ASIOSTInt32LSB20, 0x1234, {0x40, 0x23, 0x01, 0x00}, 4},
        {ASIOSTInt32MSB20, 0x1234, {0x00, 0x01, 0x23, 0x40}, 4},
        {ASIOSTInt32LSB24, -32768, {0x00, 0x00, 0x80, 0xFF}, 4},
        {ASIOSTInt32MSB24, 0x1234, {0x00, 0x12, 0x34, 0x00}, 4},
    };
    for (const TypeCase& c : cases) {
        ASSERT_EQ(AsioSampleBytes(c.type), c.size) << "type " << c.type;
        const SHORT frame[2] = {c.value, 0};
        // The 0xAA filling shows up any byte the conversion leaves unwritten, including the
        // padding bytes expected to be zero.
        unsigned char left[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        unsigned char right[4];
        AsioWriteFrames(c.type, frame, 1, left, right, 0);
        for (LONG i = 0; i < c.size; ++i)
            EXPECT_EQ(left[i], c.bytes[i]) << "type " << c.type << " value " << c.value << " byte " << i;
    }
}

TEST(AsioSamples, OtherTypesAreNotSupported) {
    // A size of 0 is the answer for a type that cannot be written, here packed 24-bit, floating
    // point and the number 99.
    const ASIOSampleType unsupported[] = {ASIOSTInt24LSB,   ASIOSTInt24MSB,   ASIOSTFloat32LSB,
                                          ASIOSTFloat64LSB, ASIOSTFloat32MSB, 99};
    for (ASIOSampleType type : unsupported)
        EXPECT_EQ(AsioSampleBytes(type), 0) << "type " << type;
}

TEST(AsioSamples, FramesGoToTheirChannelsFromTheStartFrame) {
    const SHORT frames[6] = {1, -1, 2, -2, 3, -3};
    LONG left[5] = {};
    LONG right[5] = {};
    // The last argument counts frames, not bytes: three frames from start 2 fill entries 2 to 4,
    // and entries 0 and 1 must keep their zeros. Opposite signs reveal swapped channels.
    AsioWriteFrames(ASIOSTInt32LSB16, frames, 3, left, right, 2);
    const LONG expectLeft[5] = {0, 0, 1, 2, 3};
    const LONG expectRight[5] = {0, 0, -1, -2, -3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(left[i], expectLeft[i]) << i;
        EXPECT_EQ(right[i], expectRight[i]) << i;
    }
}

}  // namespace
