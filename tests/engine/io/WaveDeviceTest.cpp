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

// Recording delivers what the device captured, and a stopped input starts
// again with its 16 buffers (counting on to 32 ran past the header table).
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
    const WaveInRecorder* recorder = static_cast<const WaveInRecorder*>(in->inputDevice);
    int32_t buffer[64];
    int read = 0;
    EXPECT_EQ(AudioObjectRead(in, buffer, 64, &read), AudioCallerError);  // not started
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(AudioObjectStartInput(in), AudioOk) << round;
        EXPECT_EQ(AudioObjectStartInput(in), AudioCallerError);
        EXPECT_EQ(recorder->prepared, WaveDeviceBuffers) << round;
        // Waiting longer than the 16 buffers of 40 ms last fills every one:
        // the first read delivers and says that samples were dropped; the
        // next is served from the same collection and drops nothing.
        Sleep(800);
        read = 0;
        EXPECT_EQ(AudioObjectRead(in, buffer, 64, &read), AudioDroppedSamples) << round;
        EXPECT_EQ(read, 64) << round;
        read = 0;
        EXPECT_EQ(AudioObjectRead(in, buffer, 64, &read), AudioOk) << round;
        EXPECT_EQ(read, 64) << round;
        EXPECT_EQ(AudioObjectStopDevice(in), AudioOk);
        EXPECT_EQ(AudioObjectStopDevice(in), AudioCallerError);
        EXPECT_EQ(recorder->prepared, 0) << round;
    }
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

// Playing, stopping and playing again queues 16 buffers each time: the
// prepared count starts again from the first buffer.
TEST(WaveDeviceTest, PlayerRestartsAfterStop) {
    AudioFormat f{44100.0f, 2, 2, 2};
    WaveOutPlayer* player = nullptr;
    AudioError status = WaveOutPlayerNew(&player, &f, nullptr, 0);
    if (status != AudioOk) {
        WaveOutPlayerClose(player);
        GTEST_SKIP() << "no wave output device (status " << status << ")";
    }
    const int frames = 80000;  // more than the 16 buffers hold
    AudioObject* source = AudioObjectFromBuffer(&f, nullptr, frames);
    ASSERT_EQ(AudioObjectGetError(source), AudioOk);
    for (int round = 0; round < 3; ++round) {
        int queued = 0;
        ASSERT_EQ(WaveOutPlayerPlay(player, source, &queued), AudioOk) << round;
        EXPECT_EQ(player->prepared, WaveDeviceBuffers) << round;
        EXPECT_EQ(queued, WaveDeviceBuffers * player->samplesPerBuffer) << round;
        EXPECT_EQ(WaveOutPlayerRefill(player, &queued), AudioOk) << round;
        EXPECT_LE(player->prepared, WaveDeviceBuffers) << round;
        EXPECT_EQ(WaveOutPlayerStop(player), AudioOk) << round;
        EXPECT_EQ(player->prepared, 0) << round;
        for (int i = 0; i < WaveDeviceBuffers; ++i) EXPECT_FALSE(player->headers[i]->dwFlags & WHDR_PREPARED) << i;
    }
    EXPECT_EQ(WaveOutPlayerClose(player), AudioOk);
    AudioObjectClose(source);
}

// A block is taken whole when the device has played out the one before;
// until then writes keep the device fed and take nothing.
TEST(WaveDeviceTest, OutputObjectTakesBlocksUntilTheDeviceHasThem) {
    AudioFormat f{44100.0f, 2, 2, 2};
    AudioObject* out = AudioObjectNewOutput(&f);
    ASSERT_NE(out, nullptr);
    if (AudioObjectGetError(out) != AudioOk) {
        AudioError status = AudioObjectGetError(out);
        AudioObjectClose(out);
        GTEST_SKIP() << "no wave output device (status " << status << ")";
    }
    // 0.2 s more than the 16 device buffers hold (1.1 s).
    const int frames = 58000;
    std::vector<int32_t> tone = iotest::Tone(frames, 2);
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(out, tone.data(), 2 * frames, &written), AudioOk);
    EXPECT_EQ(written, 2 * frames);

    int refused = 0;
    written = 0;
    DWORD start = GetTickCount();
    while (written == 0 && GetTickCount() - start < 5000) {
        ASSERT_EQ(AudioObjectWrite(out, tone.data(), 2 * frames, &written), AudioOk);
        if (written == 0) {
            ++refused;
            Sleep(20);
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(written, 2 * frames);
    // The second block playing, a stop and a new block start cleanly.
    EXPECT_EQ(AudioObjectStopDevice(out), AudioOk);
    ASSERT_EQ(AudioObjectWrite(out, tone.data(), 2000, &written), AudioOk);
    EXPECT_EQ(written, 2000);
    AudioObjectClose(out);
}

}  // namespace
