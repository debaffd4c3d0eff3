// The polled wave-device records and objects, run under Wine with the ALSA
// null device.
#include <gtest/gtest.h>

#include <vector>

#include "IoTestUtil.h"
#include "engine/WaveDevice.h"

namespace {

TEST(WaveDeviceTest, RecorderRefusesMoreThanItsBuffersHold) {
    AudioFormat f{44100.0f, 2, 2, 2};
    WaveInRecorder* recorder = nullptr;
    EXPECT_EQ(WaveInRecorderNew(&recorder, &f, 1.0f), AudioCallerError);
    WaveInRecorderClose(recorder);

    AudioFormat bad{44100.0f, 2, 7, 2};
    recorder = nullptr;
    EXPECT_EQ(WaveInRecorderNew(&recorder, &bad, 0.1f), AudioCallerError);
    WaveInRecorderClose(recorder);
}

TEST(WaveDeviceTest, InputObjectOpensStartsAndStops) {
    AudioFormat f{44100.0f, 2, 2, 2};
    AudioObject* in = AudioObjectNewInput(&f);
    ASSERT_NE(in, nullptr);
    if (AudioObjectGetError(in) != AudioOk) {
        AudioError status = AudioObjectGetError(in);
        AudioObjectClose(in);
        GTEST_SKIP() << "no wave input device (status " << status << ")";
    }
    EXPECT_EQ(AudioObjectGetType(in), AudioDeviceInput);
    EXPECT_TRUE(AudioObjectIsDevice(in));
    int32_t buffer[64];
    int read = 0;
    EXPECT_EQ(AudioObjectRead(in, buffer, 64, &read), AudioCallerError);  // not started
    EXPECT_EQ(AudioObjectStartInput(in), AudioOk);
    EXPECT_EQ(AudioObjectStartInput(in), AudioCallerError);
    Sleep(100);
    AudioError status = AudioObjectRead(in, buffer, 64, &read);
    EXPECT_TRUE(status == AudioOk || status == AudioDroppedSamples) << status;
    EXPECT_EQ(AudioObjectStopDevice(in), AudioOk);
    EXPECT_EQ(AudioObjectStopDevice(in), AudioCallerError);
    AudioObjectClose(in);
}

TEST(WaveDeviceTest, ShortObjectPlaysAndEnds) {
    AudioFormat f{44100.0f, 2, 2, 2};
    WaveOutPlayer* player = nullptr;
    AudioError status = WaveOutPlayerNew(&player, &f, nullptr, 0);
    if (status != AudioOk) {
        WaveOutPlayerClose(player);
        GTEST_SKIP() << "no wave output device (status " << status << ")";
    }
    std::vector<int32_t> tone = iotest::Tone(5, 2);
    AudioObject* source = AudioObjectFromBuffer(&f, nullptr, 5);
    int written = 0;
    // Fill the read object's buffer through a write object of the same layout.
    AudioObject* fill = AudioObjectNewMemory(&f, AudioObjectGetBuffer(source), 5);
    ASSERT_EQ(AudioObjectWrite(fill, tone.data(), 10, &written), AudioOk);
    AudioObjectClose(fill);

    int queued = 0;
    ASSERT_EQ(WaveOutPlayerPlay(player, source, &queued), AudioOk);
    EXPECT_EQ(queued, 10);
    EXPECT_EQ(player->prepared, 2);
    EXPECT_TRUE(player->headers[1]->dwFlags & WHDR_DONE);
    EXPECT_EQ(WaveOutPlayerRefill(player, &queued), AudioEndOfFile);
    EXPECT_EQ(WaveOutPlayerStop(player), AudioOk);
    EXPECT_EQ(WaveOutPlayerClose(player), AudioOk);
    AudioObjectClose(source);
}

TEST(WaveDeviceTest, OutputObjectTakesBlocksUntilTheDeviceHasThem) {
    AudioFormat f{44100.0f, 2, 2, 2};
    AudioObject* out = AudioObjectNewOutput(&f);
    ASSERT_NE(out, nullptr);
    if (AudioObjectGetError(out) != AudioOk) {
        AudioError status = AudioObjectGetError(out);
        AudioObjectClose(out);
        GTEST_SKIP() << "no wave output device (status " << status << ")";
    }
    std::vector<int32_t> tone = iotest::Tone(2000, 2);
    int written = 0;
    EXPECT_EQ(AudioObjectWrite(out, tone.data(), 4000, &written), AudioOk);
    EXPECT_EQ(written, 4000);
    AudioObjectClose(out);
}

}  // namespace
