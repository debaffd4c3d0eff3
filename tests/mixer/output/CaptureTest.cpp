// A fixed voice scene played through DirectSound and through waveOut reaches
// the sound device (ALSA's file device) with the samples the mixer rendered.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "tests/mixer/output/OutputTestSupport.h"

namespace {

std::string CaptureFile() {
    const char* path = std::getenv("VELMARO_CAPTURE_FILE");
    return path ? outtest::WinePath(path) : std::string();
}

std::vector<SHORT> ReadCapture() {
    std::ifstream in(CaptureFile(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<SHORT> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Interleaved frames without the all-zero ones.
std::vector<SHORT> WithoutSilentFrames(const std::vector<SHORT>& samples, size_t from) {
    std::vector<SHORT> out;
    for (size_t i = from; i + 1 < samples.size(); i += 2)
        if (samples[i] != 0 || samples[i + 1] != 0) {
            out.push_back(samples[i]);
            out.push_back(samples[i + 1]);
        }
    return out;
}

// The played stream holds the reference from some start offset on (the
// device's own start and the silence before the first block). With
// `deviceGaps` silent frames are left out of both first: Wine's waveOut
// plays silence when its queue runs dry for a moment, which is not the
// mixer's doing (a late buffer of ours would repeat sound, not insert
// silence).
void ExpectPlayed(const std::vector<SHORT>& played, const std::vector<SHORT>& reference, size_t atLeast,
                  bool deviceGaps) {
    long at = outtest::FindStream(played, reference);
    ASSERT_GE(at, 0) << "the scene's first block never reached the device (" << played.size() << " samples)";
    std::vector<SHORT> got(played.begin() + at, played.end());
    std::vector<SHORT> expected = reference;
    if (deviceGaps) {
        got = WithoutSilentFrames(got, 0);
        expected = WithoutSilentFrames(expected, 0);
    }
    size_t n = std::min(expected.size(), got.size());
    ASSERT_GE(n, atLeast);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(got[i], expected[i]) << "sample " << i << " after offset " << at;
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(CaptureFile().empty()) << "VELMARO_CAPTURE_FILE is not set"; }
    void TearDown() override { MixerClose(); }
};

TEST_F(CaptureTest, DirectSoundScene) {
    std::vector<SHORT> reference = outtest::ReferenceBusStream(44100, 400);
    std::remove(CaptureFile().c_str());
    outtest::OpenMixer(44100, MIXER_TYPE_DIRECTSOUND);
    outtest::StartScene();
    DS_MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    DWORD start = GetTickCount();
    LONG blocks = 0;
    // A long lead: Wine's play cursor on ALSA's file device runs faster than
    // real time.
    while (GetTickCount() - start < 600) {
        blocks += DS_MixerFillDS(1000, 100);
        ASSERT_EQ(MixerError(), MIXER_OK);
        Sleep(1);
    }
    DS_MixerCloseDS();
    MixerClose();
    Sleep(100);
    ExpectPlayed(ReadCapture(), reference, 44100 / 4, false);
}

TEST_F(CaptureTest, WaveOutScene) {
    for (LONG rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        std::vector<SHORT> reference = outtest::ReferenceVoiceStream(rate, 400);
        std::remove(CaptureFile().c_str());
        outtest::OpenMixer(rate, MIXER_TYPE_WAVEOUT);
        outtest::StartScene();
        WAVE_SetMixerParams(-1, 16, 16, 0);
        WAVE_MixerOpenDS(outtest::TestWindow());
        ASSERT_EQ(MixerError(), MIXER_OK);
        WAVE_MixerFillDS(20, 20);
        Sleep(600);
        WAVE_MixerCloseDS();
        MixerClose();
        Sleep(100);
        // At most the first silent buffer, when it comes back during the prefill.
        EXPECT_LE(GetBogusBufferCount(), 1);
        ExpectPlayed(ReadCapture(), reference, rate / 4, true);
    }
}

}  // namespace
