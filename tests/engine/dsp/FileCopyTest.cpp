// Copies and positioning on WAV files.
#include <gtest/gtest.h>

#include <string>

#include "DspTestSupport.h"
#include "tests/support/TestPaths.h"
#include "engine/AudioCopy.h"

using namespace dsptest;

namespace {

// Writes a 16-bit WAV file of the given samples.
std::string WriteWav(const std::string& name, const std::vector<int32_t>& samples, float rate, int channels) {
    // The scratch directory and name fix the path, so a second call with the same name would reuse
    // it.
    const std::string path = testsupport::ScratchDir("engine_dsp_files") + "/" + name;
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, rate, 2, 2, channels);
    AudioObject* out = AudioObjectCreateFile(format, path.c_str(), SoundKindWav);
    AudioFormatFree(format);
    EXPECT_EQ(AudioObjectGetError(out), AudioOk);
    int written = 0;
    // The length passed is the count of single samples across all channels, not frames: 1000
    // stereo frames go in as 2000.
    EXPECT_EQ(AudioObjectWrite(out, samples.data(), static_cast<int>(samples.size()), &written), AudioOk);
    // Closed before the path is returned, because the callers open the same file again for
    // reading.
    AudioObjectClose(out);
    return path;
}

TEST(FilePosition, SeekAndTellInAWavFile) {
    const std::vector<int32_t> samples = Sine(700, 44100, 1000, 0.5, 2);
    const std::string path = WriteWav("seek.wav", samples, 44100, 2);
    AudioObject* o = AudioObjectOpenRead(path.c_str());
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    ASSERT_EQ(AudioObjectGetFrames(o), 1000);
    // Byte positions count from the start of the file, so the expected ones below need the offset
    // where the samples begin.
    const int32_t header = o->dataOffset;
    EXPECT_GT(header, 0);

    EXPECT_EQ(AudioObjectSeekFrame(o, 500), AudioOk);
    // 500 frames of 2 channels at 2 bytes each put the position 2000 bytes past the header.
    EXPECT_EQ(AudioObjectTellByte(o), header + 500 * 2 * 2);
    EXPECT_EQ(AudioObjectTellFrame(o), 500);
    EXPECT_FLOAT_EQ(AudioObjectTellSeconds(o), 500 / 44100.0f);
    int32_t sample = 0;
    ASSERT_EQ(AudioObjectReadOne(o, &sample), AudioOk);
    // One read gives one sample, not a whole frame; frame 500 of interleaved stereo starts at
    // index 500 * 2 = 1000.
    EXPECT_EQ(sample, samples[1000]);

    EXPECT_EQ(AudioObjectSeekSeconds(o, 0.01f), AudioOk);  // frame 441
    EXPECT_EQ(AudioObjectTellFrame(o), 441);
    // Counted from the current frame, so 441 - 41 = 400, whose first sample is at index 800.
    EXPECT_EQ(AudioObjectSeekFrameRelative(o, -41), AudioOk);
    EXPECT_EQ(AudioObjectTellFrame(o), 400);
    ASSERT_EQ(AudioObjectReadOne(o, &sample), AudioOk);
    EXPECT_EQ(sample, samples[800]);

    // The last frame is 999. Position 1000, just past it, is still a valid seek target with
    // nothing to read, while 1001 is refused and leaves the error set on the object.
    EXPECT_EQ(AudioObjectSeekFrame(o, 1000), AudioOk);
    EXPECT_EQ(AudioObjectReadOne(o, &sample), AudioEndOfFile);
    EXPECT_EQ(AudioObjectSeekFrame(o, 1001), AudioFailure);
    EXPECT_EQ(AudioObjectGetError(o), AudioFailure);
    AudioObjectClose(o);
}

// A 22,050 Hz stereo file copied into a 44,100 Hz mono WAV goes through the
// resampler; the copy rewinds a source that was partly read.
TEST(FileCopy, StereoFileIntoMonoWavAtTwiceTheRate) {
    const int frames = 2205;
    const std::string in = WriteWav("in22.wav", Sine(500, 22050, frames, 0.5, 2), 22050, 2);
    const std::string out = testsupport::ScratchDir("engine_dsp_copy") + "/out44.wav";
    AudioObject* src = AudioObjectOpenRead(in.c_str());
    ASSERT_EQ(AudioObjectGetError(src), AudioOk);
    int32_t skipped = 0;
    // Takes one channel's sample only, leaving the source in the middle of a stereo frame when the
    // copy starts.
    AudioObjectReadOne(src, &skipped);
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, 44100, 2, 2, 1);
    AudioObject* dst = AudioObjectCreateFile(format, out.c_str(), SoundKindWav);
    AudioFormatFree(format);
    ASSERT_EQ(AudioObjectCopy(src, dst), AudioOk);
    EXPECT_TRUE(AudioObjectIsDone(dst));
    // The output is closed before it is opened again by path to check what reached the file.
    AudioObjectClose(dst);
    AudioObjectClose(src);

    AudioObject* check = AudioObjectOpenRead(out.c_str());
    ASSERT_EQ(AudioObjectGetError(check), AudioOk);
    EXPECT_EQ(AudioObjectGetChannels(check), 1);
    // 2205 frames are 0.1 s at 22,050 Hz, and the same time at 44,100 Hz takes exactly 4410.
    EXPECT_EQ(AudioObjectGetFrames(check), 2 * frames);
    std::vector<int32_t> back(2 * frames);
    int read = 0;
    AudioObjectRead(check, back.data(), 2 * frames, &read);
    AudioObjectClose(check);
    const std::vector<double> x = Channel(back, 1, 0);
    // Fitting 500 Hz at the new rate also checks the conversion: samples passed on unconverted
    // would sound at 1000 Hz and miss the amplitude.
    EXPECT_NEAR(FitSine(x, 500, 44100, 100, x.size() - 100).amplitude, 0.5, 0.02);
}

}  // namespace
