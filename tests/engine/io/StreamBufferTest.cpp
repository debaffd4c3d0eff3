// Streams given a large buffer keep every byte, and give the buffer back
// whichever way they are closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/StreamUtil.h"
#include "tests/support/TestPaths.h"

namespace {

std::vector<unsigned char> Pattern(size_t n, unsigned seed) {
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>((i * 131 + seed) >> 3);
    return bytes;
}

std::vector<unsigned char> ReadBack(const std::string& path) {
    FILE* in = WithSampleBuffer(std::fopen(path.c_str(), "rb"));
    std::vector<unsigned char> bytes;
    int c;
    while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    EXPECT_TRUE(CloseStream(in));
    return bytes;
}

TEST(StreamBufferTest, WritesSurviveEitherCloseAndBuffersAreReused) {
    const std::string dir = testsupport::ScratchDir("engine-io-stream-buffer");
    // Bigger than the buffer, and not a multiple of it.
    const std::vector<unsigned char> data = Pattern(200 * 1024 + 17, 5);
    for (int round = 0; round < 3; ++round) {
        const std::string path = dir + "/out" + std::to_string(round) + ".bin";
        FILE* out = WithSampleBuffer(std::fopen(path.c_str(), "wb"));
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), out), data.size());
        // A plain fclose leaves the buffer recorded; the next stream opened
        // at the same address must still work.
        if (round == 1) {
            EXPECT_EQ(std::fclose(out), 0);
        } else {
            EXPECT_TRUE(CloseStream(out));
        }
        EXPECT_EQ(ReadBack(path), data) << round;
    }
    EXPECT_EQ(WithSampleBuffer(nullptr), nullptr);
    EXPECT_FALSE(CloseStream(nullptr));
}

}  // namespace
