#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "TrackTestSupport.h"
#include "mixer/MixerState.h"
#include "model/Sample.h"
#include "tests/support/TestPaths.h"

namespace {

using tracktest::LoadCause;
using tracktest::Stored;

class SampleTest : public tracktest::PoolTest {
protected:
    static std::vector<SHORT> Tone(size_t count)
    {
        std::vector<SHORT> pcm(count);
        for (size_t i = 0; i < count; ++i)
            pcm[i] = static_cast<SHORT>(std::lround(9000 * std::sin(i * 0.01)) + static_cast<int>(i % 7));
        return pcm;
    }
    static std::vector<SHORT> Pcm(const CSample& s)
    {
        const SHORT* p = reinterpret_cast<const SHORT*>(s.GetData());
        return std::vector<SHORT>(p, p + s.GetSampleCount());
    }
    static std::vector<BYTE> Record(CSample& s)
    {
        return Stored([&](CArchive& ar) { s.Serialize(ar); });
    }
    // A beat-synced stereo pair at 120 beats per minute over a two-bar loop:
    // a second of left half and a shorter right half.
    static void ShortPartnerPair(CSample& left, CSample& right, DWORD rightFrames)
    {
        const std::vector<SHORT> pcm(44100, 1000);
        ASSERT_TRUE(left.SetPcm16(pcm.data(), 44100, 44100));
        ASSERT_TRUE(right.SetPcm16(pcm.data(), rightFrames, 44100));
        left.m_stereo = 1;
        left.m_pPartner = &right;
        left.m_beatSync = 1;
        left.m_loopTicks = 1920;
        left.m_tempo = 120.0f;
    }
};

constexpr size_t kRecordHeader = 190;  // the fields before the data block

TEST_F(SampleTest, RecordRoundTripKeepsThePcmPlainAndScrambled)
{
    for (BYTE scramble : {0, 1}) {
        const std::vector<SHORT> pcm = Tone(1001);
        CSample sample;
        ASSERT_TRUE(sample.SetPcm16(pcm.data(), 1001, 44100));
        sample.m_basePan = 198;
        sample.m_pan = 127;  // loading derives it from the base pan
        sample.m_rootKey = 48;
        sample.SetKeyRange(36, 40);
        std::strcpy(sample.m_name, "kick");
        sample.m_scramble = scramble;
        const std::vector<BYTE> bytes = Record(sample);
        ASSERT_EQ(bytes.size(), kRecordHeader + 300 + 2002);
        EXPECT_EQ(bytes[8], 0xFF);
        EXPECT_EQ(bytes[9], 0xFF);
        EXPECT_EQ(bytes[19], scramble);
        const bool plainPcm = std::memcmp(bytes.data() + kRecordHeader + 300, pcm.data(), 2002) == 0;
        EXPECT_EQ(plainPcm, scramble == 0);

        // Loading twice in a row: the length never grows.
        std::vector<BYTE> again = bytes;
        for (int round = 0; round < 2; ++round) {
            CSample loaded;
            ASSERT_EQ(LoadCause(again, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
            ASSERT_TRUE(loaded.HasData());
            EXPECT_EQ(Pcm(loaded), pcm);
            EXPECT_EQ(loaded.m_scramble, 0);
            EXPECT_EQ(loaded.m_pan, 127);  // base pan 198 on the 0..127 scale
            EXPECT_EQ(loaded.m_rootKey, 48);
            EXPECT_EQ(loaded.GetKeyLow(), 36);
            EXPECT_STREQ(loaded.m_name, "kick");
            EXPECT_EQ(loaded.GetRate(), 44100u);
            loaded.m_scramble = scramble;
            again = Record(loaded);
        }
        EXPECT_EQ(again, bytes);
    }
}

TEST_F(SampleTest, EmptySampleStoresTheMarkerAndNoData)
{
    CSample empty;
    empty.m_marker = 0;
    const std::vector<BYTE> bytes = Record(empty);
    ASSERT_EQ(bytes.size(), kRecordHeader);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(bytes[8], 0xFF);
    EXPECT_EQ(bytes[9], 0xFF);
    CSample loaded;
    ASSERT_EQ(LoadCause(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_FALSE(loaded.HasData());
}

TEST_F(SampleTest, BadRecordsFailCleanly)
{
    const std::vector<SHORT> pcm = Tone(300);
    CSample sample;
    ASSERT_TRUE(sample.SetPcm16(pcm.data(), 300, 44100));
    const std::vector<BYTE> bytes = Record(sample);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + cut);
        CSample loaded;
        ASSERT_EQ(LoadCause(part, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException::endOfFile) << cut;
    }

    struct Case {
        DWORD blockBytes;
        int cause;
    } cases[] = {
        {0xFFFFFFF0u, CArchiveException::endOfFile},  // far more than the file holds
        {100, CArchiveException::generic},            // no room for the header
        {299, CArchiveException::generic},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> hostile = bytes;
        std::memcpy(hostile.data(), &c.blockBytes, 4);
        CSample loaded;
        EXPECT_EQ(LoadCause(hostile, [&](CArchive& ar) { loaded.Serialize(ar); }), c.cause) << c.blockBytes;
    }

    // A stored base rate (bytes 4-7) beyond the highest sample rate is
    // damage: the pitch arithmetic over it would overflow when a note plays.
    struct RateCase {
        size_t at;
        DWORD rate;
        int cause;
    } rates[] = {
        {4, kHighestSampleRate, -1},
        {4, kHighestSampleRate + 1, CArchiveException::generic},
        {4, 0xFFFFFFFFu, CArchiveException::generic},
    };
    for (const RateCase& c : rates) {
        std::vector<BYTE> hostile = bytes;
        std::memcpy(hostile.data() + c.at, &c.rate, 4);
        CSample loaded;
        EXPECT_EQ(LoadCause(hostile, [&](CArchive& ar) { loaded.Serialize(ar); }), c.cause) << c.at << ": " << c.rate;
    }

    // A PCM length past the block is cut to the block.
    std::vector<BYTE> longer = bytes;
    const DWORD claimed = 1 << 30;
    std::memcpy(longer.data() + kRecordHeader + 16, &claimed, 4);
    CSample loaded;
    ASSERT_EQ(LoadCause(longer, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.GetDataSize(), 600u);

    // A pool without room raises the memory exception.
    CVGlobal tiny;
    ASSERT_TRUE(tiny.ReserveMemoryPool(4096));
    tiny.SetQuiet(1);
    g_pCurrentPool = &tiny;
    std::vector<BYTE> big(kRecordHeader, 0);
    std::memcpy(big.data(), bytes.data(), kRecordHeader);
    const DWORD bigBlock = 8192;
    std::memcpy(big.data(), &bigBlock, 4);
    big.resize(kRecordHeader + bigBlock);
    CSample starved;
    EXPECT_EQ(LoadCause(big, [&](CArchive& ar) { starved.Serialize(ar); }), 100);
    g_pCurrentPool = &m_pool;
    tiny.FreeMemoryPool();
}

TEST_F(SampleTest, PitchFollowsTheKeyOrTheOffset)
{
    float up[128], down[128];
    for (int n = 0; n < 128; ++n) {
        up[n] = static_cast<float>(std::pow(1.059463094, n));
        down[n] = 1.0f / up[n];
    }
    struct Case {
        BYTE tracking;
        BYTE key;
        int offset;
        DWORD rate, ticks;
    } cases[] = {
        {0, 60, 0, 44100, 960},     // base values
        {0, 60, 12, 88199, 480},    // up an octave: trunc(44100 x 1.99999...)
        {0, 60, -12, 22050, 1919},  // down an octave
        {1, 72, 0, 88199, 480},     // key tracking: root 60, key 72
        {1, 48, 0, 22050, 1919},
        {1, 100, 0, 88199, 480},    // the key is clamped to the range 48..72 first
        {1, 60, 0, 44100, 960},
    };
    CSample sample;
    const std::vector<SHORT> pcm = Tone(100);
    ASSERT_TRUE(sample.SetPcm16(pcm.data(), 100, 44100));
    sample.SetKeyRange(48, 72);
    sample.m_rootKey = 60;
    sample.m_basePlayTicks = 960;
    for (const Case& c : cases) {
        sample.m_keyTracking = c.tracking;
        sample.SetPitch(c.key, c.offset, up, down);
        EXPECT_NEAR(sample.GetRate(), c.rate, 1) << int(c.key) << " " << c.offset;
        EXPECT_NEAR(sample.m_playTicks, c.ticks, 1) << int(c.key) << " " << c.offset;
    }
}

TEST_F(SampleTest, TempoDurationAndEdits)
{
    std::vector<SHORT> pcm(44100, 1000);
    CSample sample;
    ASSERT_TRUE(sample.SetPcm16(pcm.data(), 44100, 44100));
    EXPECT_DOUBLE_EQ(sample.GetDuration(), 1.0);
    sample.SetTempo(120.0f, 480, 1);  // one second at 120 bpm: two beats
    EXPECT_EQ(sample.m_playTicks, 960u);
    EXPECT_EQ(sample.m_basePlayTicks, 960u);

    sample.ScaleSamples(0.5);
    EXPECT_EQ(Pcm(sample)[0], 500);

    sample.FadeOutTail(4);
    const std::vector<SHORT> faded = Pcm(sample);
    for (size_t i = faded.size() - 96; i < faded.size(); ++i)
        ASSERT_EQ(faded[i], 0);
    // The four before the silent tail: 1/4 next to it up to 4/4.
    const size_t t = faded.size() - 96;
    EXPECT_EQ(faded[t - 1], 125);
    EXPECT_EQ(faded[t - 2], 250);
    EXPECT_EQ(faded[t - 3], 375);
    EXPECT_EQ(faded[t - 4], 500);
    EXPECT_EQ(faded[t - 5], 500);

    // Fading a sample shorter than the tail stays inside it.
    CSample tiny;
    std::vector<SHORT> few(10, 700);
    ASSERT_TRUE(tiny.SetPcm16(few.data(), 10, 44100));
    tiny.FadeOutTail(50);
    EXPECT_EQ(Pcm(tiny), std::vector<SHORT>(10, 0));
}

TEST_F(SampleTest, CloneCopiesSettingsAndData)
{
    const std::vector<SHORT> pcm = Tone(500);
    CSample sample;
    ASSERT_TRUE(sample.SetPcm16(pcm.data(), 500, 48000));
    sample.SetKeyRange(10, 20);
    sample.m_stereo = 1;
    sample.m_pPartner = &sample;
    CSample* clone = sample.Clone(nullptr, 0, 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Pcm(*clone), pcm);
    EXPECT_NE(clone->GetData(), sample.GetData());
    EXPECT_EQ(clone->GetRate(), 48000u);
    EXPECT_EQ(clone->GetKeyHigh(), 20);
    EXPECT_EQ(clone->m_pPartner, nullptr);
    delete clone;

    // A part of the PCM only.
    CSample* part = sample.Clone(sample.GetData() + 200, 100, 0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Pcm(*part), std::vector<SHORT>(pcm.begin() + 100, pcm.begin() + 150));
    delete part;
}

TEST_F(SampleTest, SeventhVoicePlaysButCannotBeStopped)
{
    MixerClose();
    MixerOpen(32, 44100);
    std::vector<SHORT> pcm(44100, 1000);
    CSample sample;
    ASSERT_TRUE(sample.SetPcm16(pcm.data(), 44100, 44100));
    for (int i = 0; i < 7; ++i)
        sample.Play(60, 0, 1, 1.0, 1.0);
    EXPECT_EQ(MixerActiveVoices(), 7);
    EXPECT_EQ(sample.m_activeVoices, 6);
    for (int i = 0; i < 7; ++i)
        sample.Stop(60, 0, 0);
    EXPECT_EQ(sample.m_activeVoices, 0);
    std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
    for (int b = 0; b < 100; ++b)
        MixerSynthesizeBlock(block.data());
    EXPECT_EQ(MixerActiveVoices(), 1);

    // A beat offset past the data starts nothing.
    sample.m_beatSync = 1;
    sample.m_loopTicks = 1 << 30;
    sample.m_tempo = 1.0f;
    sample.Play(60, 1 << 29, 1, 1.0, 1.0);
    EXPECT_EQ(MixerActiveVoices(), 1);
    MixerClose();
}

// A beat-synced note starts at the beat's place in the data; a beat at or
// past the end starts nothing, also when the offset is far beyond 32 bits
// (converting it unchecked is undefined, and 32-bit programs started the
// voice at the beginning).
TEST_F(SampleTest, BeatSyncOffsetIsRangeCheckedBeforeItIsConverted)
{
    MixerClose();
    MixerOpen(32, 44100);
    std::vector<SHORT> pcm(44100, 1000);  // one second: 88,200 bytes
    struct Case {
        DWORD tick, loopTicks;
        float tempo;
        LONG remaining;  // frames left to play; -1: no voice
    } cases[] = {
        {0, 1920, 120.0f, 44100},
        {480, 1920, 120.0f, 22050},          // half a second in
        {959, 1 << 20, 120.0f, 46},          // 88,108.125 bytes: 88,108
        {960, 1 << 20, 120.0f, -1},          // exactly the end
        {1 << 29, 1u << 30, 1.0f, -1},       // 5.9e12 bytes
        {1000, 1 << 20, 1e-30f, -1},         // no tempo to speak of
        {4000000000u, 4294967295u, 0.001f, -1},
    };
    for (const Case& c : cases) {
        CSample sample;
        ASSERT_TRUE(sample.SetPcm16(pcm.data(), 44100, 44100));
        sample.m_beatSync = 1;
        sample.m_loopTicks = c.loopTicks;
        sample.m_tempo = c.tempo;
        sample.Play(60, c.tick, 1, 1.0, 1.0);
        EXPECT_EQ(MixerActiveVoices(), c.remaining < 0 ? 0 : 1) << c.tick;
        if (c.remaining >= 0) {
            EXPECT_EQ(MixerKillSample(sample.m_slots[0].handle, 0), c.remaining) << c.tick;
        }
        MixerKillSample(0, 0);
    }
    MixerClose();
}

// A stereo pair whose right half is shorter than its left (a .trk may carry
// one): a beat past the right half's data starts the left voice alone. A
// right voice there would read past the partner's block, and no kill by the
// data it reads (the step before either sample is freed) would find it.
TEST_F(SampleTest, BeatPastAShortPartnerStartsNoRightVoice)
{
    MixerClose();
    MixerOpen(32, 44100);
    struct Case {
        DWORD tick;
        LONG voices;
    } cases[] = {
        {0, 2},
        {90, 2},   // 0.094 s: inside the right half's tenth of a second
        {480, 1},  // half a second: past it
        {959, 1},
    };
    for (const Case& c : cases) {
        CSample left, right;
        ShortPartnerPair(left, right, 4410);
        left.Play(60, c.tick, 1, 1.0, 1.0);
        EXPECT_EQ(MixerActiveVoices(), c.voices) << c.tick;
        for (const CSample* s : {&left, &right})
            MixerKillVoicesReading(s->GetData(), s->GetData() + s->GetDataSize());
        EXPECT_EQ(MixerActiveVoices(), 0) << c.tick;
        MixerKillSample(0, 0);
    }
    MixerClose();
}

// Two notes of one key on a stereo pair with a short right half: the first
// started past the right half's data (its left voice alone), the second
// inside it (both voices). The first note's stop ends the first note only:
// the second keeps both sides until its own stop.
TEST_F(SampleTest, StopEndsOneNotesVoicesWhenALoneLeftVoiceSharesTheKey)
{
    MixerClose();
    MixerOpen(32, 44100);
    CSample left, right;
    ShortPartnerPair(left, right, 22050);
    std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
    const auto voicesAfterRelease = [&] {
        for (int b = 0; b < 100; ++b)
            MixerSynthesizeBlock(block.data());
        return MixerActiveVoices();
    };

    left.Play(60, 600, 1, 1.0, 1.0);  // 0.625 s in: past the right half
    ASSERT_EQ(MixerActiveVoices(), 1);
    left.Play(60, 0, 1, 1.0, 1.0);
    ASSERT_EQ(MixerActiveVoices(), 3);
    left.Stop(60, 0, 0);
    EXPECT_EQ(voicesAfterRelease(), 2) << "the second note plays on, both sides";
    EXPECT_EQ(left.m_activeVoices, 2);
    left.Stop(60, 0, 0);
    EXPECT_EQ(voicesAfterRelease(), 0);
    EXPECT_EQ(left.m_activeVoices, 0);

    // The other order: the pair first, then the lone voice.
    left.Play(60, 0, 1, 1.0, 1.0);
    left.Play(60, 600, 1, 1.0, 1.0);
    ASSERT_EQ(MixerActiveVoices(), 3);
    left.Stop(60, 0, 0);
    EXPECT_EQ(voicesAfterRelease(), 1);
    left.Stop(60, 0, 0);
    EXPECT_EQ(voicesAfterRelease(), 0);
    EXPECT_EQ(left.m_activeVoices, 0);
    MixerClose();
}

// A sample plays at its own speed whatever rate it was recorded at: a tenth
// of a second of sound lasts 4,410 output frames.
TEST_F(SampleTest, SamplesOfEveryRateLastAsLongAsTheySound)
{
    MixerClose();
    MixerOpen(32, 44100);
    for (DWORD rate : {22050u, 44100u, 48000u, 96000u}) {
        std::vector<SHORT> pcm(rate / 10, 1000);
        CSample sample;
        ASSERT_TRUE(sample.SetPcm16(pcm.data(), rate / 10, rate));
        ASSERT_EQ(sample.m_baseRate, rate);
        sample.Play(60, 0, 1, 1.0, 1.0);
        ASSERT_EQ(MixerActiveVoices(), 1);
        std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
        int blocks = 0;
        while (MixerActiveVoices() != 0 && blocks < 1000) {
            MixerSynthesizeBlock(block.data());
            ++blocks;
        }
        EXPECT_NEAR(blocks * MIXER_BLOCK_FRAMES, 4410, 2 * MIXER_BLOCK_FRAMES) << rate;
    }
    MixerClose();
}

// Scaling clips at full scale instead of wrapping round.
TEST_F(SampleTest, ScaleSamplesClips)
{
    const std::vector<SHORT> pcm = {20000, -20000, 100, -7, 32767, -32768};
    CSample sample;
    ASSERT_TRUE(sample.SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100));
    sample.ScaleSamples(2.0);
    EXPECT_EQ(Pcm(sample), (std::vector<SHORT>{32767, -32768, 200, -14, 32767, -32768}));
    sample.ScaleSamples(0.5);
    EXPECT_EQ(Pcm(sample), (std::vector<SHORT>{16383, -16384, 100, -7, 16383, -16384}));
    sample.ScaleSamples(1e300);
    EXPECT_EQ(Pcm(sample), (std::vector<SHORT>{32767, -32768, 32767, -32768, 32767, -32768}));
}

}  // namespace
