#include "util/PackBytes.h"

#include <gtest/gtest.h>

TEST(PackBytes, StoresTheLowByteOfEachArgument) {
    BYTE buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // The tempo meta event of 120 BPM: 500000 microseconds per beat.
    PackBytes(buffer, 6, 0xFF, 0x51, 3, 0x07, 0xA1, 0x120);
    const BYTE expected[8] = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0xEE, 0xEE};
    EXPECT_EQ(0, memcmp(buffer, expected, sizeof(expected)));
}
