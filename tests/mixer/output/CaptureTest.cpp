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

// The played stream holds the reference from some start offset on (the
// device's own start and the silence before the first block).
void ExpectPlayed(const std::vector<SHORT>& played, const std::vector<SHORT>& reference, size_t atLeast) {
    long at = outtest::FindStream(played, reference);
    ASSERT_GE(at, 0) << "the scene's first block never reached the device (" << played.size() << " samples)";
    size_t n = std::min(reference.size(), played.size() - static_cast<size_t>(at));
    ASSERT_GE(n, atLeast);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(played[static_cast<size_t>(at) + i], reference[i]) << "sample " << i << " after offset " << at;
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(CaptureFile().empty()) << "VELMARO_CAPTURE_FILE is not set"; }
    void TearDown() override { MixerClose(); }
};

TEST_F(CaptureTest, DirectSoundScene) {
    std::vector<SHORT> reference = outtest::ReferenceBusStream(44100, 400);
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
    ExpectPlayed(ReadCapture(), reference, 44100 / 4);
}

TEST_F(CaptureTest, WaveOutScene) {
    for (LONG rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        std::vector<SHORT> reference = outtest::ReferenceVoiceStream(rate, 400);
        outtest::OpenMixer(rate, MIXER_TYPE_WAVEOUT);
        outtest::StartScene();
        WAVE_SetMixerParams(-1, 8, 8, 0);
        WAVE_MixerOpenDS(outtest::TestWindow());
        ASSERT_EQ(MixerError(), MIXER_OK);
        WAVE_MixerFillDS(20, 20);
        Sleep(600);
        WAVE_MixerCloseDS();
        MixerClose();
        Sleep(100);
        ExpectPlayed(ReadCapture(), reference, rate / 4);
    }
}

}  // namespace
