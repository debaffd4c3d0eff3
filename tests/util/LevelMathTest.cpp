#include "util/LevelMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(LevelMath, GainAndLevelUnitsMatchTheWorkedValues) {
    struct Case {
        double ratio;
        double units;
    };
    // A factor of two is 20 units; ratios below 1/127 are raised to it.
    for (Case c : {Case{1.0, 0.0}, Case{0.5, -20.0}, Case{2.0, 20.0}, Case{0.25, -40.0}}) {
        EXPECT_NEAR(GainToDb(c.ratio), c.units, 1e-6) << c.ratio;
        EXPECT_NEAR(DbToGain(c.units), c.ratio, 1e-9) << c.units;
    }
    EXPECT_NEAR(GainToDb(0.0), -139.77, 0.01);
    EXPECT_DOUBLE_EQ(GainToDb(0.0), GainToDb(0.007874015));
    EXPECT_DOUBLE_EQ(GainToDb(-3.0), GainToDb(0.0));
}

TEST(LevelMath, SampleLevelsAreClampedToSixteenBits) {
    EXPECT_DOUBLE_EQ(SampleLevelToDb(32767), 0.0);
    EXPECT_DOUBLE_EQ(SampleLevelToDb(40000), 0.0);
    EXPECT_NEAR(SampleLevelToDb(16384), -20.0, 0.01);
    EXPECT_NEAR(SampleLevelToDb(-5), -139.77, 0.01);
    EXPECT_NEAR(SampleLevelToDb(0), -139.77, 0.01);
}

TEST(LevelMath, ScaledLevelIsLog2TimesScale) {
    EXPECT_NEAR(SampleLevelToDbScaled(16383, 14.04148754), -1.0 * 14.04148754, 1e-3);
    EXPECT_NEAR(SampleLevelToDbScaled(32766, 1.0), 0.0, 1e-4);
    // Full scale and above give 0; level 0 stays finite.
    EXPECT_DOUBLE_EQ(SampleLevelToDbScaled(50000, 3.0), 0.0);
    EXPECT_TRUE(std::isfinite(SampleLevelToDbScaled(0, 14.04148754)));
}

TEST(LevelMath, NotesPitchesAndRatios) {
    EXPECT_FLOAT_EQ(SemitonesToRatio(12), 2.0f);
    EXPECT_FLOAT_EQ(SemitonesToRatio(-12), 0.5f);
    EXPECT_FLOAT_EQ(SemitonesToRatio(0), 1.0f);

    MusicalPitch low = NoteToPitch(0);
    EXPECT_EQ(low.octave, -1);
    EXPECT_EQ(low.semitone, 0);
    EXPECT_NEAR(NoteToFrequency(0), 8.1758f, 1e-3);
    MusicalPitch a4 = NoteToPitch(69);
    EXPECT_EQ(a4.octave, 4);
    EXPECT_EQ(a4.semitone, 9);
    EXPECT_NEAR(NoteToFrequency(69), 440.0f, 1e-3);
    EXPECT_NEAR(NoteToFrequency(60), 261.63f, 0.01);
    EXPECT_EQ(NoteToPitch(255).octave, 20);
    // A hundred cents are one semitone.
    EXPECT_NEAR(PitchToFrequency({4, 8, 100.0f}), 440.0f, 1e-3);
}

TEST(LevelMath, SpeakerVolumePercentage) {
    EXPECT_EQ(SpeakerVolumeToPercent(0), 0);
    EXPECT_EQ(SpeakerVolumeToPercent(65535), 100);
    EXPECT_EQ(SpeakerVolumeToPercent(32767), 49);
    EXPECT_EQ(SpeakerVolumeToPercent(49125), 74);
}

SoftLimitParams Params(int threshold, int ceiling, int firstBlock = 0, float gain = 1.0f) {
    return SoftLimitParams{gain, threshold, ceiling, firstBlock, 0};
}

TEST(SoftLimit, BendsARunAlongTheQuarterSine) {
    SoftLimitParams p = Params(0, 100);
    std::vector<int> block = {50, 200, 0};
    SoftLimit(&p, block.data(), 3);
    EXPECT_EQ(block, (std::vector<int>{38, 99, 0}));
    EXPECT_EQ(p.limitedCount, 3);
}

TEST(SoftLimit, BlockInsideTheKneeIsUnchanged) {
    SoftLimitParams p = Params(1000, 2000);
    p.limitedCount = 7;
    std::vector<int> block = {0, 999, -1000, 500, -3};
    std::vector<int> before = block;
    SoftLimit(&p, block.data(), (int)block.size());
    EXPECT_EQ(block, before);
    EXPECT_EQ(p.limitedCount, 7);
}

TEST(SoftLimit, NegativeRunsAreMirrored) {
    SoftLimitParams p = Params(0, 100);
    std::vector<int> block = {-50, -200, 0};
    SoftLimit(&p, block.data(), 3);
    EXPECT_EQ(block, (std::vector<int>{-38, -99, 0}));
}

TEST(SoftLimit, RunAtTheBlockEndCountsItsLastSample) {
    SoftLimitParams p = Params(10, 100);
    std::vector<int> block = {0, 50, 300};
    SoftLimit(&p, block.data(), 3);
    EXPECT_EQ(p.limitedCount, 2);
    EXPECT_EQ(block[0], 0);
    EXPECT_LT(block[1], 50);
    EXPECT_GE(block[2], 99);
    EXPECT_LE(block[2], 100);
}

TEST(SoftLimit, FirstBlockRunOnlyMeetsTheHardClip) {
    SoftLimitParams p = Params(0, 100, 1);
    std::vector<int> block = {50, 200, 0, 150, 0};
    SoftLimit(&p, block.data(), 5);
    // The first run takes the ceiling as its peak: not bent, only clipped.
    EXPECT_EQ(block[0], 50);
    EXPECT_EQ(block[1], 100);
    EXPECT_EQ(p.firstBlock, 0);
    // The second run is bent as usual.
    EXPECT_EQ(block[3], 99);
    EXPECT_EQ(p.limitedCount, 2);
}

TEST(SoftLimit, GainComesFirstAndNeverOverflows) {
    SoftLimitParams p = Params(0x7FFFFF, 0x7FFFFF, 0, 2.0f);
    std::vector<int> block = {3, -3, 0x7FFFFFFF, -0x7FFFFFFF};
    SoftLimit(&p, block.data(), 4);
    EXPECT_EQ(block[0], 6);
    EXPECT_EQ(block[1], -6);
    EXPECT_EQ(block[2], 0x7FFFFF);
    EXPECT_EQ(block[3], -0x7FFFFF);
}

TEST(SoftLimit, RunsDoNotRestartInsideARun) {
    // Two separate runs, each counted once.
    SoftLimitParams p = Params(10, 100);
    std::vector<int> block = {200, 150, 5, 300, 0};
    SoftLimit(&p, block.data(), 5);
    EXPECT_EQ(p.limitedCount, 5);
    for (int v : block) EXPECT_LE(v, 100);
}

// The polynomial sine of the fast limiter against the library's sine: long
// runs whose peaks overshoot the ceiling by up to a third, with knees from 0
// (the offline processors' setting) to most of the ceiling.
TEST(SoftLimit, PolynomialSineMatchesTheLibrarySine) {
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 8);  // 0 .. 2^24 - 1
    };
    const int ceiling = 0x7FFFFF;
    long long samples = 0, differing = 0;
    for (int knee : {0, 1000, ceiling / 2, ceiling - 5000}) {
        for (int block = 0; block < 40; ++block) {
            std::vector<int> fast(4096);
            for (size_t i = 0; i < fast.size(); ++i) {
                // A loud sine with noise, its peak between 0.9 and 1.33 of the ceiling.
                const double peak = ceiling * (0.9 + 0.43 * (block % 7) / 6.0);
                const double tone = std::sin(0.013 * static_cast<double>(i) * (1 + block % 5));
                fast[i] = static_cast<int>(peak * tone) + next() % 2001 - 1000;
            }
            std::vector<int> reference = fast;
            SoftLimitParams pf = Params(knee, ceiling), pr = Params(knee, ceiling);
            SoftLimit(&pf, fast.data(), static_cast<int>(fast.size()));
            SoftLimitReference(&pr, reference.data(), static_cast<int>(reference.size()));
            EXPECT_EQ(pf.limitedCount, pr.limitedCount);
            for (size_t i = 0; i < fast.size(); ++i) {
                ASSERT_LE(std::abs(fast[i] - reference[i]), 1) << "knee " << knee << " sample " << i;
                differing += fast[i] != reference[i];
            }
            samples += static_cast<long long>(fast.size());
        }
    }
    // A one-unit step needs the exact value within about 1e-9 of an integer.
    EXPECT_LE(differing, samples / 100000);
}

// The fast limiter finds its runs with a four-at-a-time scan; the reference
// searches sample by sample. Blocks whose runs start and end on every
// position of a four-sample group, touch the block's end, hold the extreme
// values, or begin the first block, must give the same runs and counts.
TEST(SoftLimit, FastRunScanFindsTheReferenceRuns) {
    const std::vector<std::vector<int>> blocks = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 500},
        {500, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 500, 400, 0, 0, 0, 0, -300, -500, -450},
        {0, 0, 0, 0, 0, -101, 101, 100, -100, 0, 999, 1000, 1001},
        {INT_MIN, 0, 0, 0, INT_MAX, INT_MAX, 0, 0, 0, 0, 0, 0, INT_MIN},
        {0, 0, 0, 0, 0, 0, 0},
        {-150, 160, -170, 180, -190, 200, -210, 220, -230, 240},
    };
    for (int knee : {0, 100, 150, 2147483647}) {
        for (int firstBlock : {0, 1}) {
            for (size_t b = 0; b < blocks.size(); ++b) {
                for (int shift = 0; shift < 4; ++shift) {
                    std::vector<int> fast(shift, 0);
                    fast.insert(fast.end(), blocks[b].begin(), blocks[b].end());
                    std::vector<int> reference = fast;
                    SoftLimitParams pf = Params(knee, 200, firstBlock), pr = Params(knee, 200, firstBlock);
                    SoftLimit(&pf, fast.data(), static_cast<int>(fast.size()));
                    SoftLimitReference(&pr, reference.data(), static_cast<int>(reference.size()));
                    const std::string where = "knee " + std::to_string(knee) + " first " +
                                              std::to_string(firstBlock) + " block " + std::to_string(b) +
                                              " shift " + std::to_string(shift);
                    ASSERT_EQ(pf.limitedCount, pr.limitedCount) << where;
                    ASSERT_EQ(pf.firstBlock, pr.firstBlock) << where;
                    for (size_t i = 0; i < fast.size(); ++i) ASSERT_LE(std::abs(fast[i] - reference[i]), 1) << where;
                }
            }
        }
    }
}

// The fast limiter measures only the runs that hold a sample past the
// ceiling. Blocks mostly below the ceiling with a few overs anywhere (at the
// start, the end, inside long runs and right after zeros), with knees from 0
// up to the ceiling and ceilings that a float rounds, must come out exactly
// as from the walk over every run.
TEST(SoftLimit, SkippingQuietRunsChangesNothing) {
    unsigned seed = 11;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;  // 0 .. 2^24 - 1
    };
    for (int ceiling : {200, 0x7FFFFF, 16777217, 2147483647}) {
        for (int knee : {0, 1, 150, ceiling / 2, ceiling}) {
            for (int firstBlock : {0, 1}) {
                for (int block = 0; block < 12; ++block) {
                    std::vector<int> fast(600 + block * 37);
                    for (size_t i = 0; i < fast.size(); ++i) {
                        const double tone = std::sin(0.02 * static_cast<double>(i) * (1 + block % 4));
                        int v = static_cast<int>(0.9 * ceiling * tone);
                        if (next() % 9 == 0) v = 0;                       // runs end on zeros
                        if (next() % 97 == 0) {  // an over of up to 50 units
                            const long long over = ceiling + 1LL + next() % 50;
                            v = static_cast<int>(std::min<long long>(over, INT_MAX)) * (v < 0 ? -1 : 1);
                        }
                        if (ceiling == 2147483647 && next() % 61 == 0) v = next() % 2 ? INT_MIN : INT_MAX;
                        fast[i] = v;
                    }
                    if (block % 3 == 0) fast[0] = ceiling == 2147483647 ? INT_MAX : ceiling + 7;
                    if (block % 3 == 1) fast.back() = -ceiling;
                    std::vector<int> walked = fast;
                    SoftLimitParams pf = Params(knee, ceiling, firstBlock), pw = Params(knee, ceiling, firstBlock);
                    SoftLimit(&pf, fast.data(), static_cast<int>(fast.size()));
                    SoftLimitEveryRun(&pw, walked.data(), static_cast<int>(walked.size()));
                    const std::string where = "ceiling " + std::to_string(ceiling) + " knee " + std::to_string(knee) +
                                              " first " + std::to_string(firstBlock) + " block " + std::to_string(block);
                    ASSERT_EQ(pf.limitedCount, pw.limitedCount) << where;
                    ASSERT_EQ(pf.firstBlock, pw.firstBlock) << where;
                    ASSERT_EQ(fast, walked) << where;
                }
            }
        }
    }
}

}  // namespace
