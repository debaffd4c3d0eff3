// ASIO output against the stand-in driver: opening, the half hand-over
// between the driver's thread and the fill, the sample types, closing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "mixer/AsioOutputState.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"
#include "tests/mixer/output/OutputTestSupport.h"

namespace {

using outtest::AsioDriver;
using outtest::DefaultAsioConfig;

// The output, the mixer and the driver's configuration are global, so each test starts from a
// closed output and has to leave one behind. Tests usually configure the driver, open, then
// alternate fills and switches by hand, which makes the hand-over repeatable without real time.
class AsioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the driver.
        ASSERT_TRUE(AsioDriver().module) << "the stand-in driver did not load or register";
        ASSERT_GE(AsioDriver().index, 0) << "the stand-in driver is not in the installed-driver list";
    }
    void TearDown() override {
        // The output closes before the mixer it renders from. A test that has closed both already
        // comes through here again, which is harmless.
        ASIO_MixerCloseDS();
        MixerClose();
        // Clears the refill and ring settings, which would otherwise carry over into the next
        // test.
        ASIO_SetMixerParams(0, 0, 0, 0);
    }

    // Configures the driver and opens the mixer and the output on it.
    void Open(const TestAsioDriverConfig& config, LONG rate = 44100, LONG refill = 0, LONG circular = 0) {
        // The configuration has to be in place before the open, which loads and questions the
        // driver. The open's result stays in MixerError() for the caller to check.
        AsioDriver().configure(&config);
        outtest::OpenMixer(rate, MIXER_TYPE_ASIO);
        outtest::StartScene();
        ASIO_SetMixerParams(AsioDriver().index, 8, refill, circular);
        ASIO_MixerOpenDS(outtest::TestWindow());
    }

    static LONG Switch(LONG count) { return AsioDriver().switches(count); }

    // The played left or right channel as 16-bit samples.
    static std::vector<SHORT> Played16(LONG channel) {
        // Fits the 16-bit little-endian type only, since the bytes are copied without reordering.
        std::vector<unsigned char> bytes = AsioDriver().Played(channel);
        std::vector<SHORT> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    // Takes every second sample, starting at `channel`: from l0, r0, l1, r1, channel 1 gives r0,
    // r1.
    static std::vector<SHORT> Channel(const std::vector<SHORT>& interleaved, int channel) {
        std::vector<SHORT> out;
        for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += 2)
            out.push_back(interleaved[i]);
        return out;
    }
};

// Before the first switch the pump fills half 1; each switch hands the next
// half over, and what the driver plays is the rendered stream without gaps.
TEST_F(AsioOutputTest, HalvesAreHandedOverAndPlayedInOrder) {
    for (LONG plain : {0, 1}) {
        SCOPED_TRACE(plain ? "plain switch callback" : "time-info callback");
        // 32 blocks of 64 frames are 2048 frames, exactly the four halves of 512 played below.
        std::vector<SHORT> reference = outtest::ReferenceVoiceStream(44100, 32);
        TestAsioDriverConfig config = DefaultAsioConfig();
        config.plainSwitch = plain;
        Open(config);
        ASSERT_EQ(MixerError(), MIXER_OK);
        const AsioOutput& view = g_asio;
        EXPECT_EQ(view.halfFrames, 512);
        EXPECT_EQ(view.halfFrames / g_MixerState.framesPerBlock, 8);
        EXPECT_EQ(view.bytesPerSample, 2);
        // -1 stands for no switch so far; afterwards the index is 0 or 1.
        EXPECT_EQ(view.halfIndex.load(), -1);

        EXPECT_EQ(ASIO_MixerFillDS(0, 0), 8);
        EXPECT_EQ(ASIO_MixerFillDS(0, 0), 0) << "a full half is not rendered again";
        // The halves are filled in the order 1, 0, 1, 0: one before the loop and three in it. Each
        // switch plays the half filled before it, so a fourth switch is needed to hear the last
        // one.
        for (int s = 0; s < 3; ++s) {
            ASSERT_EQ(Switch(1), 1);
            EXPECT_EQ(g_asio.halfIndex.load(), s & 1);
            EXPECT_EQ(ASIO_MixerFillDS(0, 0), 8);
            EXPECT_EQ(MixerCPUUsage(), 8);
        }
        ASSERT_EQ(Switch(1), 1);
        EXPECT_EQ(GetBogusBufferCount(), 0);

        std::vector<SHORT> left = Played16(0), right = Played16(1);
        ASSERT_EQ(left.size(), 4u * 512u);
        EXPECT_EQ(left, Channel(reference, 0));
        EXPECT_EQ(right, Channel(reference, 1));

        TestAsioDriverReport report = AsioDriver().Report();
        EXPECT_EQ(report.timeInfoSwitches, plain ? 0 : 4);
        EXPECT_EQ(report.outputReadyCalls, 1 + 4);  // the open's support query, then every switch
        EXPECT_EQ(report.engineVersion, 2);
        EXPECT_EQ(report.guardDamaged, 0);
        // The second pass opens with the other callback, and an open while the driver is loaded
        // would do nothing, so each pass closes its own output.
        ASIO_MixerCloseDS();
        MixerClose();
    }
}

// The count goes up once for every switch that finds its half unrendered: 1 after the first, 3
// after two more. The fill then makes the fourth switch punctual, and the count stays at 3.
TEST_F(AsioOutputTest, HalfNotRenderedBeforeTheNextSwitchCountsAsLate) {
    Open(DefaultAsioConfig());
    ASSERT_EQ(MixerError(), MIXER_OK);
    ASSERT_EQ(Switch(1), 1);  // nothing was rendered before it
    EXPECT_EQ(GetBogusBufferCount(), 1);
    ASSERT_EQ(Switch(2), 2);
    EXPECT_EQ(GetBogusBufferCount(), 3);
    EXPECT_EQ(ASIO_MixerFillDS(0, 0), 8);
    ASSERT_EQ(Switch(1), 1);
    EXPECT_EQ(GetBogusBufferCount(), 3);
}

// With refill blocks the driver's thread renders the due half itself.
TEST_F(AsioOutputTest, RefillRendersOnTheDriverThread) {
    std::vector<SHORT> reference = outtest::ReferenceVoiceStream(44100, 16);
    Open(DefaultAsioConfig(), 44100, 8);
    ASSERT_EQ(MixerError(), MIXER_OK);
    ASSERT_EQ(Switch(3), 3);
    EXPECT_EQ(GetBogusBufferCount(), 1);  // only the first, before anything was rendered
    std::vector<SHORT> left = Played16(0);
    ASSERT_EQ(left.size(), 3u * 512u);
    // The first switch plays a half nobody has filled, so its 512 frames are dropped. The other
    // two halves are 1024 frames, the 16 blocks of the reference.
    std::vector<SHORT> played(left.begin() + 512, left.end());
    EXPECT_EQ(played, Channel(reference, 0));
}

// Each supported type carries the 16-bit sample as its format means.
TEST_F(AsioOutputTest, EverySupportedSampleTypeIsWrittenInItsFormat) {
    // `shift` is how far the 16-bit sample moves up in its 32-bit word, and `big` tells that the
    // highest byte is stored first.
    struct Format {
        ASIOSampleType type;
        int bytes;
        int shift;  // -1: v x 65537
        bool big;
    };
    const Format formats[] = {
        {ASIOSTInt16LSB, 2, 0, false},   {ASIOSTInt16MSB, 2, 0, true},    {ASIOSTInt32LSB, 4, -1, false},
        {ASIOSTInt32MSB, 4, -1, true},   {ASIOSTInt32LSB16, 4, 0, false}, {ASIOSTInt32MSB16, 4, 0, true},
        {ASIOSTInt32LSB18, 4, 2, false}, {ASIOSTInt32MSB18, 4, 2, true},  {ASIOSTInt32LSB20, 4, 4, false},
        {ASIOSTInt32MSB20, 4, 4, true},  {ASIOSTInt32LSB24, 4, 8, false}, {ASIOSTInt32MSB24, 4, 8, true},
    };
    std::vector<SHORT> reference = outtest::ReferenceVoiceStream(44100, 8);
    for (const Format& f : formats) {
        SCOPED_TRACE(testing::Message() << "type " << f.type);
        TestAsioDriverConfig config = DefaultAsioConfig();
        config.sampleType = f.type;
        Open(config);
        ASSERT_EQ(MixerError(), MIXER_OK);
        EXPECT_EQ(g_asio.bytesPerSample, f.bytes);
        ASSERT_EQ(ASIO_MixerFillDS(0, 0), 8);
        ASSERT_EQ(Switch(1), 1);
        for (int channel = 0; channel < 2; ++channel) {
            std::vector<unsigned char> played = AsioDriver().Played(channel);
            ASSERT_EQ(played.size(), 512u * f.bytes);
            for (size_t i = 0; i < 512; ++i) {
                LONG v = reference[2 * i + channel];
                // The 32-bit types repeat the sample in both halves of the word: 1 becomes 65537,
                // or 0x00010001. For -32768 the product would be -2147516416, below the 32-bit
                // range, so the lowest value is expected instead. The other wide types shift: -1
                // by 2 bits gives 0xFFFFFFFC.
                DWORD word = f.bytes == 2    ? static_cast<DWORD>(v) & 0xFFFF
                             : f.shift < 0   ? static_cast<DWORD>(v == -32768 ? INT32_MIN : v * 65537)
                                             : static_cast<DWORD>(v) << f.shift;
                DWORD got = 0;
                // Rebuilds the number from its lowest byte up. In a big-endian type of 4 bytes, b
                // = 0 reads byte 3, so both byte orders compare against the same word.
                for (int b = 0; b < f.bytes; ++b) {
                    int at = f.big ? f.bytes - 1 - b : b;
                    got |= static_cast<DWORD>(played[i * f.bytes + at]) << (8 * b);
                }
                ASSERT_EQ(got, word) << "channel " << channel << " frame " << i;
            }
        }
        ASIO_MixerCloseDS();
        MixerClose();
    }
}

TEST_F(AsioOutputTest, InvalidDriverRateIsReplacedBy44100) {
    struct Case {
        double reported;
        LONG setCalls;
        double resulting;
    };
    // A rate of 0 or 256000 leads to one call that sets 44100. Rates of 48000 and 192000 are kept
    // without a call, even though the mixer runs at 44100 in every case.
    const Case cases[] = {
        {0.0, 1, 44100.0}, {256000.0, 1, 44100.0}, {48000.0, 0, 48000.0}, {192000.0, 0, 192000.0}};
    for (const Case& c : cases) {
        TestAsioDriverConfig config = DefaultAsioConfig();
        config.sampleRate = c.reported;
        Open(config);
        EXPECT_EQ(MixerError(), MIXER_OK) << c.reported;
        TestAsioDriverReport report = AsioDriver().Report();
        EXPECT_EQ(report.setRateCalls, c.setCalls) << c.reported;
        if (c.setCalls) {
            EXPECT_EQ(report.lastSetRate, 44100.0);
        }
        EXPECT_EQ(g_asio.info.sampleRate, c.resulting) << c.reported;
        ASIO_MixerCloseDS();
        MixerClose();
    }
}

// The limit applies to each direction by itself: 40 outputs are cut to 32, while the 4 inputs are
// all created.
TEST_F(AsioOutputTest, AtMost32ChannelsEachWay) {
    TestAsioDriverConfig config = DefaultAsioConfig();
    config.inputs = 4;
    config.outputs = 40;
    Open(config);
    ASSERT_EQ(MixerError(), MIXER_OK);
    TestAsioDriverReport report = AsioDriver().Report();
    EXPECT_EQ(report.createdInputs, 4);
    EXPECT_EQ(report.createdOutputs, 32);
    EXPECT_EQ(g_asio.info.outputBuffers, 32);
}

TEST_F(AsioOutputTest, OpenFailuresReportTheirStep) {
    struct Case {
        const char* what;
        // Gets the driver index as well as the configuration, because the case of a driver that is
        // not there differs only in its index.
        void (*change)(TestAsioDriverConfig&, LONG&);
        LONG error;
    };
    const Case cases[] = {
        {"driver refuses init", [](TestAsioDriverConfig& c, LONG&) { c.failInit = 1; }, MIXER_ASIO_INIT_FAILED},
        {"float samples", [](TestAsioDriverConfig& c, LONG&) { c.sampleType = ASIOSTFloat32LSB; },
         MIXER_ASIO_SAMPLE_TYPE},
        {"packed 24-bit samples", [](TestAsioDriverConfig& c, LONG&) { c.sampleType = ASIOSTInt24LSB; },
         MIXER_ASIO_SAMPLE_TYPE},
        {"one output", [](TestAsioDriverConfig& c, LONG&) { c.outputs = 1; }, MIXER_ASIO_START_FAILED},
        {"no such driver", [](TestAsioDriverConfig&, LONG& index) { index = 57; }, MIXER_ASIO_LOAD_FAILED},
    };
    for (const Case& c : cases) {
        TestAsioDriverConfig config = DefaultAsioConfig();
        LONG index = AsioDriver().index;
        c.change(config, index);
        // Open() always uses the real driver's index, so the steps are written out here with the
        // index the case may have changed.
        AsioDriver().configure(&config);
        outtest::OpenMixer(44100, MIXER_TYPE_ASIO);
        ASIO_SetMixerParams(index, 8, 0, 0);
        ASIO_MixerOpenDS(outtest::TestWindow());
        // The error has to be read before the fill, which replaces it with MIXER_OUTPUT_NOT_OPEN.
        EXPECT_EQ(MixerError(), c.error) << c.what;
        EXPECT_EQ(ASIO_MixerFillDS(0, 0), 0) << c.what;
        EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN) << c.what;
        // The failed open left the driver loaded: the next open reloads it.
        Open(DefaultAsioConfig());
        EXPECT_EQ(MixerError(), MIXER_OK) << c.what;
        // One live object shows that the reload has released whatever the failed open had left.
        EXPECT_EQ(AsioDriver().Report().liveObjects, 1) << c.what;
        ASIO_MixerCloseDS();
        MixerClose();
    }
}

TEST_F(AsioOutputTest, SecondOpenWhileLoadedDoesNothing) {
    Open(DefaultAsioConfig());
    ASSERT_EQ(MixerError(), MIXER_OK);
    ASSERT_EQ(ASIO_MixerFillDS(0, 0), 8);
    // The second open reports no error and leaves the buffers alone. Had it started over, the next
    // fill would render 8 blocks again instead of 0.
    ASIO_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(ASIO_MixerFillDS(0, 0), 0) << "the half filled before is still full";
    EXPECT_EQ(AsioDriver().Report().liveObjects, 1);
}

TEST_F(AsioOutputTest, CloseStopsAndReleasesTheDriver) {
    Open(DefaultAsioConfig());
    ASSERT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(AsioDriver().Report().running, 1);
    ASIO_MixerCloseDS();
    EXPECT_EQ(MixerError(), MIXER_OK);
    TestAsioDriverReport report = AsioDriver().Report();
    // The close has to do both, stop the driver and give its object back; a count of 0 shows that
    // no reference is left.
    EXPECT_EQ(report.running, 0);
    EXPECT_EQ(report.liveObjects, 0);
    EXPECT_EQ(ASIO_MixerFillDS(0, 0), 0);
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
    ASIO_MixerCloseDS();  // closing again does nothing
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
}

TEST_F(AsioOutputTest, MessagesTheHostAnswers) {
    struct Case {
        LONG selector, value, answer;
    };
    // With kAsioSelectorSupported, `value` is the selector being asked about; in the other rows it
    // is 0. Being supported and the answer itself are separate: kAsioMMCCommand is listed as
    // supported but answers 0, and the unknown selector 42 also answers 0. The callback is called
    // directly, with no output open.
    const Case cases[] = {
        {kAsioSelectorSupported, kAsioEngineVersion, 1}, {kAsioSelectorSupported, kAsioResetRequest, 1},
        {kAsioSelectorSupported, kAsioBufferSizeChange, 0}, {kAsioSelectorSupported, kAsioSupportsTimeInfo, 1},
        {kAsioSelectorSupported, kAsioMMCCommand, 1},     {kAsioSelectorSupported, 10, 0},
        {kAsioEngineVersion, 0, 2},                       {kAsioResetRequest, 0, 1},
        {kAsioBufferSizeChange, 0, 0},                    {kAsioSupportsTimeCode, 0, 1},
        {kAsioMMCCommand, 0, 0},                          {42, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AsioMessage(c.selector, c.value, nullptr, nullptr), c.answer) << c.selector << "/" << c.value;
}

// The ring mode (selected through the dispatch) starts its writing `blocks`
// blocks into the current half after the first switch.
TEST_F(AsioOutputTest, RingModeStartsInsideTheCurrentHalf) {
    // 4 blocks of 64 frames are 256 frames, the second part of one half.
    std::vector<SHORT> reference = outtest::ReferenceVoiceStream(44100, 4);
    Open(DefaultAsioConfig(), 44100, 0, 1);
    ASSERT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(MixerFillDS(4, 0), 0) << "nothing before the first switch";
    ASSERT_EQ(Switch(1), 1);  // the driver asks for half 0
    // With a lead of 4 blocks the writing starts at frame 256 of half 0, so these 4 blocks reach
    // exactly to its end.
    EXPECT_EQ(MixerFillDS(4, 0), 4);
    ASSERT_EQ(Switch(1), 1);  // half 0 is played
    std::vector<SHORT> left = Played16(0);
    ASSERT_EQ(left.size(), 2u * 512u);
    // The first 512 played frames are the half that passed before anything was written, so half 0
    // starts after them.
    std::vector<SHORT> half0(left.begin() + 512, left.end());
    for (int i = 0; i < 256; ++i) ASSERT_EQ(half0[i], 0) << i;
    EXPECT_EQ(std::vector<SHORT>(half0.begin() + 256, half0.end()), Channel(reference, 0));
}

// At 22,050 Hz the blocks are 32 frames: twice as many per half, and the
// driver's buffers are never written past their end.
TEST_F(AsioOutputTest, HalfRateMixerRendersHalfBlocks) {
    // 32 blocks of 32 frames are 1024 frames, two halves of 512.
    std::vector<SHORT> reference = outtest::ReferenceVoiceStream(22050, 32);
    Open(DefaultAsioConfig(), 22050);
    ASSERT_EQ(MixerError(), MIXER_OK);
    EXPECT_EQ(g_asio.halfFrames / g_MixerState.framesPerBlock, 16);
    EXPECT_EQ(ASIO_MixerFillDS(0, 0), 16);
    ASSERT_EQ(Switch(1), 1);
    EXPECT_EQ(ASIO_MixerFillDS(0, 0), 16);
    ASSERT_EQ(Switch(1), 1);
    EXPECT_EQ(Played16(0), Channel(reference, 0));
    EXPECT_EQ(AsioDriver().Report().guardDamaged, 0);
}

// A half that is not a whole number of blocks carries the rest of its last
// block into the next half.
TEST_F(AsioOutputTest, HalfOfPartBlocksKeepsTheStreamWhole) {
    std::vector<SHORT> reference = outtest::ReferenceVoiceStream(44100, 16);
    TestAsioDriverConfig config = DefaultAsioConfig();
    config.preferredSize = 300;
    Open(config);
    ASSERT_EQ(MixerError(), MIXER_OK);
    // 300 frames need 5 blocks of 64, which make 320. The 20 frames left over open the next half,
    // which then needs only 280 new ones.
    EXPECT_EQ(ASIO_MixerFillDS(0, 0), 5);
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(Switch(1), 1);
        // Only progress is checked here, because the number of blocks depends on how many frames
        // were carried over. The comparison below shows whether any were lost or repeated.
        EXPECT_GT(ASIO_MixerFillDS(0, 0), 0);
    }
    ASSERT_EQ(Switch(1), 1);
    std::vector<SHORT> left = Played16(0);
    ASSERT_EQ(left.size(), 900u);
    std::vector<SHORT> expected = Channel(reference, 0);
    // Three halves of 300 frames were played, so the 1024 reference frames are cut to 900.
    expected.resize(900);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(AsioDriver().Report().guardDamaged, 0);
}

}  // namespace
