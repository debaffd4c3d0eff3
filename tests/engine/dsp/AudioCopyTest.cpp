// Object copies, channel conversion, split and merge, and the mono reader.
#include <gtest/gtest.h>

#include "DspTestSupport.h"
#include "engine/AudioCopy.h"

using namespace dsptest;

namespace {

int32_t S16(int v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 16); }

std::vector<int32_t> Ramp(int count) {
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(S16(i - count / 2));
    return out;
}

TEST(AudioCopy, EqualFormatsCopySampleForSample) {
    Source src(Ramp(2500 * 2), 44100, 2);
    Sink dst(44100, 2);
    int32_t first = 0;
    AudioObjectReadOne(src.object, &first);  // the copy rewinds
    ASSERT_EQ(AudioObjectCopy(src.object, dst.object), AudioOk);
    EXPECT_EQ(dst.Samples(), src.samples);
    EXPECT_TRUE(AudioObjectIsDone(dst.object));
}

TEST(AudioCopy, StereoToMonoAndBack) {
    Source stereo({S16(1000), S16(3001), S16(-7), S16(-8), S16(32767), S16(32767)}, 44100, 2);
    Sink mono(44100, 1);
    ASSERT_EQ(AudioObjectCopy(stereo.object, mono.object), AudioOk);
    EXPECT_EQ(mono.Samples(), (std::vector<int32_t>{S16(2000), S16(-8), S16(32767)}));

    Source mono2(mono.Samples(), 44100, 1);
    Sink back(44100, 2);
    ASSERT_EQ(AudioObjectCopy(mono2.object, back.object), AudioOk);
    EXPECT_EQ(back.Samples(), (std::vector<int32_t>{S16(2000), S16(2000), S16(-8), S16(-8), S16(32767), S16(32767)}));
}

TEST(AudioCopy, DifferentRatesGoThroughTheResampler) {
    const int frames = 2205;
    Source src(Sine(1000, 22050, frames, 0.5, 2), 22050, 2);
    Sink dst(44100, 1);
    ASSERT_EQ(AudioObjectCopy(src.object, dst.object), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(dst.object), 2 * frames);
    const std::vector<double> out = Channel(dst.Samples(), 1, 0);
    EXPECT_NEAR(FitSine(out, 1000, 44100, 100, out.size() - 100).amplitude, 0.5, 0.02);
    EXPECT_TRUE(AudioObjectIsDone(dst.object));
}

TEST(AudioCopy, SourceEndingEarlyStillSucceeds) {
    Source src(Ramp(100), 44100, 1);
    src.object->length += 50;  // claims more samples than its buffer holds
    Sink dst(44100, 1);
    EXPECT_EQ(AudioObjectCopy(src.object, dst.object), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(dst.object), 100);
    EXPECT_TRUE(AudioObjectIsDone(dst.object));
    // An append reports the early end as it is.
    EXPECT_EQ(AudioObjectAppend(src.object, dst.object), AudioEndOfFile);
    EXPECT_EQ(AudioObjectGetLength(dst.object), 200);
}

TEST(AudioCopy, FailedWriteIsReturned) {
    Source src(Ramp(3000), 44100, 1);
    std::vector<int32_t> room(1000);
    AudioFormat* format = Format32(44100, 1);
    AudioObject* dst = AudioObjectNewMemory(format, room.data(), 1000);
    AudioFormatFree(format);
    EXPECT_NE(AudioObjectCopy(src.object, dst), AudioOk);
    EXPECT_TRUE(AudioObjectIsDone(dst));
    AudioObjectClose(dst);
}

TEST(AudioCopy, ObjectsThatCannotSeekAreRefused) {
    Source src(Ramp(10), 44100, 1);
    Sink dst(44100, 1);
    src.object->type = AudioDeviceInput;
    EXPECT_EQ(AudioObjectCopy(src.object, dst.object), AudioCallerError);
    EXPECT_TRUE(AudioObjectIsDone(dst.object));
    EXPECT_EQ(AudioObjectGetLength(dst.object), 0);
    src.object->type = AudioMemoryRead;
}

TEST(AudioCopy, ChannelConversionChecksFormats) {
    Source mono(Ramp(10), 44100, 1);
    Source stereo(Ramp(10), 44100, 2);
    Sink mono22(22050, 1), stereoSink(44100, 2);
    EXPECT_EQ(AudioObjectStereoToMono(mono.object, mono22.object), AudioCallerError);
    EXPECT_EQ(AudioObjectStereoToMono(stereo.object, mono22.object), AudioCallerError);  // rates differ
    EXPECT_EQ(AudioObjectMonoToStereo(stereo.object, stereoSink.object), AudioCallerError);
}

std::vector<double> progressSeen;
void RecordProgress(float fraction, int32_t) { progressSeen.push_back(fraction); }

TEST(AudioCopy, ReportsProgressAndStopsOnAbort) {
    Source src(Ramp(3500), 44100, 1);
    Sink dst(44100, 1);
    progressSeen.clear();
    AudioObjectSetProgress(dst.object, RecordProgress);
    ASSERT_EQ(AudioObjectCopy(src.object, dst.object), AudioOk);
    EXPECT_EQ(progressSeen, (std::vector<double>{0.0, 1000 / 3500.0f, 2000 / 3500.0f, 3000 / 3500.0f}));

    Sink aborted(44100, 1);
    AudioObjectSetAbort(aborted.object, 1);
    ASSERT_EQ(AudioObjectCopy(src.object, aborted.object), AudioOk);
    EXPECT_LT(AudioObjectGetLength(aborted.object), 3500);
}

TEST(AudioCopy, SplitAndMergeStereo) {
    Source stereo(Ramp(2 * 1500), 44100, 2);
    Sink left(44100, 1), right(44100, 1);
    ASSERT_EQ(AudioObjectSplitStereo(stereo.object, left.object, right.object), AudioOk);
    ASSERT_EQ(AudioObjectGetLength(left.object), 1500);
    EXPECT_EQ(left.Samples()[7], stereo.samples[14]);
    EXPECT_EQ(right.Samples()[7], stereo.samples[15]);

    Source l(left.Samples(), 44100, 1), r(right.Samples(), 44100, 1);
    Sink merged(44100, 2);
    ASSERT_EQ(AudioObjectMergeStereo(l.object, r.object, merged.object), AudioOk);
    EXPECT_EQ(merged.Samples(), stereo.samples);
}

TEST(AudioCopy, SplitAndMergeRefuseMismatchedFormats) {
    Source stereo16(Ramp(20), 44100, 2, 4);
    Sink mono8(44100, 1, 1), mono32(44100, 1);
    EXPECT_EQ(AudioObjectSplitStereo(stereo16.object, mono8.object, mono32.object), AudioUnsupportedFormat);
    EXPECT_EQ(AudioObjectGetLength(mono32.object), 0);

    Source a(Ramp(10), 44100, 1), b(Ramp(11), 44100, 1);
    Sink merged(44100, 2);
    EXPECT_EQ(AudioObjectMergeStereo(a.object, b.object, merged.object), AudioUnsupportedFormat);
}

TEST(AudioCopy, ReadMono16AveragesStereoFrames) {
    Source stereo({S16(1000), S16(3001), S16(-100), S16(-300), S16(5), S16(5)}, 44100, 2);
    int16_t out[8] = {};
    int frames = 8;
    ASSERT_EQ(AudioObjectReadMono16(stereo.object, out, &frames), AudioOk);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(out[0], (1000 >> 1) + (3001 >> 1));
    EXPECT_EQ(out[1], -200);
    EXPECT_EQ(AudioObjectGetLeftAlign(stereo.object), 1);

    Source quad(Ramp(8), 44100, 4);
    frames = 2;
    EXPECT_EQ(AudioObjectReadMono16(quad.object, out, &frames), AudioNotImplemented);
    EXPECT_EQ(frames, 0);
    frames = 2;
    EXPECT_EQ(AudioObjectWriteMono16(quad.object, out, &frames), AudioNotImplemented);
    EXPECT_EQ(frames, 0);
}

TEST(AudioPosition, SeekAndTellInMemory) {
    Source src(Ramp(2 * 441), 44100, 2);  // 441 frames of 4-byte samples
    AudioObject* o = src.object;
    EXPECT_EQ(AudioObjectSeekFrame(o, 100), AudioOk);
    EXPECT_EQ(AudioObjectTellFrame(o), 100);
    EXPECT_EQ(AudioObjectTellByte(o), 100 * 2 * 4);
    EXPECT_FLOAT_EQ(AudioObjectTellSeconds(o), 100 / 44100.0f);
    int32_t sample = 0;
    AudioObjectReadOne(o, &sample);
    EXPECT_EQ(sample, src.samples[200]);

    EXPECT_EQ(AudioObjectSeekFrame(o, 441), AudioOk);  // exactly at the end
    EXPECT_EQ(AudioObjectReadOne(o, &sample), AudioEndOfFile);
    EXPECT_EQ(AudioObjectSeekFrame(o, 442), AudioFailure);
    EXPECT_EQ(AudioObjectGetError(o), AudioFailure);
    EXPECT_EQ(AudioObjectSeekFrame(o, -1), AudioFailure);
    EXPECT_EQ(AudioObjectTellFrame(o), 441);

    EXPECT_EQ(AudioObjectSeekSeconds(o, 0.005f), AudioOk);
    EXPECT_EQ(AudioObjectTellFrame(o), 220);
    EXPECT_EQ(AudioObjectSeekFrameRelative(o, 21), AudioOk);
    EXPECT_EQ(AudioObjectTellFrame(o), 241);
    EXPECT_EQ(AudioObjectSeekFrameRelative(o, -41), AudioOk);
    EXPECT_EQ(AudioObjectTellFrame(o), 200);
    EXPECT_EQ(AudioObjectSeekFrameRelative(o, 242), AudioFailure);
    EXPECT_EQ(AudioObjectSeekFrameRelative(o, -201), AudioFailure);
    EXPECT_EQ(AudioObjectSeekSecondsRelative(o, -0.001f), AudioOk);
    EXPECT_EQ(AudioObjectTellFrame(o), 156);
}

TEST(AudioPosition, ObjectsThatCannotSeek) {
    Source src(Ramp(10), 44100, 1);
    src.object->type = AudioSocketReader;
    EXPECT_EQ(AudioObjectSeekFrame(src.object, 0), AudioCallerError);
    EXPECT_EQ(AudioObjectTellFrame(src.object), 4);
    EXPECT_EQ(AudioObjectTellByte(src.object), 4);
    EXPECT_EQ(AudioObjectTellSeconds(src.object), 4.0f);
    src.object->type = AudioMemoryRead;
}

}  // namespace
