// The sound-file paragraph of the track browser: rate, bits, channels,
// length, and the size in whole kilobytes below 1,000 KB, else megabytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/WaveFileDescription.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaveFiles.h"

namespace {

TEST(WaveFileDescription, DescribesRateBitsChannelsLengthAndSize)
{
    const std::string dir = testsupport::ScratchDir("wave_description");
    // Lengths follow from the bytes over the bytes a second: 1,024,000 bytes of 44.1 KHz 16-bit
    // stereo at 176,400 a second give 5.8 seconds. Two sizes sit on either side of the turn to
    // megabytes: 999 KB stays as it is, 1,000 KB is 0.98 and reads 1.0 Meg. The 64,000 bytes are
    // 62.5 KB and show as 62.
    const struct {
        const char* name;
        int rate, channels, bits;
        uint32_t bytes;
        const char* expected;
    } cases[] = {
        {"mono8.wav", 8000, 1, 8, 999 * 1024, "A 8.0 KHz, 8-bit, mono wav file,\n127.9 seconds long (999 Kbytes)."},
        {"stereo16.WAV", 44100, 2, 16, 1000 * 1024,
         "A 44.1 KHz, 16-bit, stereo wav file,\n5.8 seconds long (1.0 Meg.)."},
        {"stereo8.wav", 32000, 2, 8, 64000, "A 32.0 KHz, 8-bit, stereo wav file,\n1.0 seconds long (62 Kbytes)."},
        {"mono16.wav", 16000, 1, 16, 3 * 1048576,
         "A 16.0 KHz, 16-bit, mono wav file,\n98.3 seconds long (3.0 Meg.)."},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        testsupport::WriteWave(path, c.rate, c.channels, c.bits, c.bytes);
        EXPECT_STREQ(DescribeWaveFile(path.c_str()).GetString(), c.expected) << c.name;
    }
}

TEST(WaveFileDescription, IsEmptyForOtherFilesAndMissingOnes)
{
    const std::string dir = testsupport::ScratchDir("wave_description_none");
    // Wave data under another extension, so it is the name that rules it out; junk.wav below has
    // the name but not the content.
    testsupport::WriteWave(dir + "/sound.raw", 8000, 1, 8, 100);
    EXPECT_TRUE(DescribeWaveFile((dir + "/sound.raw").c_str()).IsEmpty());
    EXPECT_TRUE(DescribeWaveFile((dir + "/missing.wav").c_str()).IsEmpty());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the file is read.
    std::ofstream(dir + "/junk.wav") << "not a sound file";
    EXPECT_TRUE(DescribeWaveFile((dir + "/junk.wav").c_str()).IsEmpty());
}

}  // namespace
