// DirectSound output and its probe under Wine's DirectSound.
#include <gtest/gtest.h>

#include "mixer/DirectSoundOutput.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "tests/mixer/output/OutputTestSupport.h"

namespace {

class DirectSoundOutputTest : public ::testing::Test {
protected:
    void TearDown() override {
        DS_MixerCloseDS();
        MixerClose();
    }

    // Fills for about `ms` milliseconds; returns the blocks written and
    // checks that each fill moved W by its blocks.
    static LONG FillFor(int ms, LONG (*fill)(LONG, LONG)) {
        LONG total = 0;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < static_cast<DWORD>(ms)) {
            LONG before = DsOutputInspect().writePos;
            LONG blocks = fill(20, 8);
            EXPECT_EQ(MixerError(), MIXER_OK);
            DsOutputView view = DsOutputInspect();
            if (blocks > 0)
                EXPECT_EQ(view.writePos, (before + blocks * g_MixerState.blockBytes) % view.bufferBytes);
            total += blocks;
            Sleep(5);
        }
        return total;
    }
};

TEST_F(DirectSoundOutputTest, NeedsTheMixerOpen) {
    MixerClose();
    DS_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_NOT_OPEN);
    EXPECT_EQ(MixerIsDSSoftwareEmulation(outtest::TestWindow()), MIXER_NOT_OPEN);
    EXPECT_EQ(DS_MixerFillDS(20, 8), 0);
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
}

// Opens, keeps the lead topped up in real time, closes. At both mixer rates
// W moves by whole blocks of the mixer's size.
TEST_F(DirectSoundOutputTest, FillsKeepUpWithThePlayCursor) {
    for (LONG rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        outtest::OpenMixer(rate);
        outtest::StartScene();
        DS_MixerOpenDS(outtest::TestWindow());
        ASSERT_EQ(MixerError(), MIXER_OK);
        DsOutputView view = DsOutputInspect();
        EXPECT_GT(view.bufferBytes, 0);
        EXPECT_FALSE(view.secondary);
        LONG blocks = FillFor(400, DS_MixerFillDS);
        // 0.4 s of sound is about 275 (or 137) blocks; the lead adds 8.
        LONG expected = 400 * rate / 1000 / g_MixerState.framesPerBlock;
        EXPECT_GT(blocks, expected / 2);
        EXPECT_LT(blocks, expected * 2 + 30);
        DS_MixerCloseDS();
        EXPECT_EQ(DS_MixerFillDS(20, 8), 0);
        EXPECT_EQ(MixerError(), MIXER_OUTPUT_NOT_OPEN);
        MixerClose();
    }
}

TEST_F(DirectSoundOutputTest, SecondOpenAndProbeWhileOpenAreRefused) {
    outtest::OpenMixer(44100);
    DS_MixerOpenDS(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    DS_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_ALREADY_OPEN);
    EXPECT_EQ(MixerIsDSSoftwareEmulation(outtest::TestWindow()), MIXER_OUTPUT_ALREADY_OPEN);
    EXPECT_EQ(MixerError(), MIXER_OUTPUT_ALREADY_OPEN);
    // The output is not disturbed.
    EXPECT_GT(FillFor(100, DS_MixerFillDS), 0);
}

// The probe answers 0 or 1 and leaves nothing behind: DirectSound opens
// afterwards, again and again.
TEST_F(DirectSoundOutputTest, ProbeAnswersAndReleasesWhatItMade) {
    outtest::OpenMixer(44100);
    for (int i = 0; i < 5; ++i) {
        LONG answer = MixerIsDSSoftwareEmulation(outtest::TestWindow());
        EXPECT_TRUE(answer == 0 || answer == 1) << answer;
        EXPECT_EQ(MixerError(), MIXER_OK);
    }
    DS_MixerOpenDS(outtest::TestWindow());
    EXPECT_EQ(MixerError(), MIXER_OK);
}

TEST_F(DirectSoundOutputTest, SecondaryModeWritesWholeChunks) {
    outtest::OpenMixer(44100);
    outtest::StartScene();
    DS_MixerOpenDSSecondary(outtest::TestWindow());
    ASSERT_EQ(MixerError(), MIXER_OK);
    DsOutputView view = DsOutputInspect();
    EXPECT_EQ(view.bufferBytes, 49152);
    EXPECT_TRUE(view.secondary);
    LONG blocks = FillFor(600, DS_MixerFillDSSecondary);
    EXPECT_GT(blocks, 0);
    EXPECT_EQ(blocks % 24, 0);
    DS_MixerCloseDS();
}

}  // namespace

#include <dsound.h>
TEST(DsDiag, CursorSpeed) {
    outtest::OpenMixer(44100);
    IDirectSound* ds = nullptr;
    ASSERT_TRUE(SUCCEEDED(DirectSoundCreate(nullptr, &ds, nullptr)));
    ASSERT_TRUE(SUCCEEDED(ds->SetCooperativeLevel(outtest::TestWindow(), DSSCL_WRITEPRIMARY)));
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_GETCURRENTPOSITION2;
    IDirectSoundBuffer* b = nullptr;
    ASSERT_TRUE(SUCCEEDED(ds->CreateSoundBuffer(&desc, &b, nullptr)));
    WAVEFORMATEX f{};
    f.wFormatTag = 1; f.nChannels = 2; f.nSamplesPerSec = 44100; f.nBlockAlign = 4; f.wBitsPerSample = 16; f.nAvgBytesPerSec = 176400;
    HRESULT hr = b->SetFormat(&f);
    WAVEFORMATEX g{}; DWORD got = 0;
    b->GetFormat(&g, sizeof g, &got);
    DSBCAPS caps{}; caps.dwSize = sizeof caps; b->GetCaps(&caps);
    printf("setformat %lx rate %lu ch %u bits %u align %u B %lu flags %lx\n", (long)hr, g.nSamplesPerSec, g.nChannels, g.wBitsPerSample, g.nBlockAlign, caps.dwBufferBytes, caps.dwFlags);
    b->Play(0, 0, DSBPLAY_LOOPING);
    DWORD p0, w0, p1, w1;
    b->GetCurrentPosition(&p0, &w0);
    DWORD t0 = GetTickCount();
    long moved = 0; DWORD last = p0;
    while (GetTickCount() - t0 < 1000) { b->GetCurrentPosition(&p1, &w1); long d = (long)p1 - (long)last; if (d < 0) d += caps.dwBufferBytes; moved += d; last = p1; Sleep(5);}    
    printf("moved %ld bytes in 1 s; write-cursor lead %ld\n", moved, (long)w1 - (long)p1);
    b->Release(); ds->Release();
}
