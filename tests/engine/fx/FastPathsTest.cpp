// The fast paths of the delay-line chain and the offline filter against
// their sample-by-sample references, and the engine's large blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/AllPassChain.h"
#include "engine/AudioObject.h"
#include "engine/FilterSection.h"
#include "engine/Lfo.h"
#include "engine/OfflineBlock.h"
#include "engine/OfflineEcho.h"
#include "engine/OfflineFilters.h"
#include "engine/OfflineModDelay.h"
#include "tests/engine/fx/FxTestSupport.h"

namespace {

// Working-range test signal: a loud sweep under noise, some of it past full
// scale so that the limiter bends runs, with a stretch of silence.
std::vector<int32_t> Signal(int samples, unsigned seed)
{
    std::vector<int32_t> v(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double t = i / 44100.0;
        const double tone = 8.5e6 * std::sin(6.283185307 * (60.0 + 900.0 * t) * t);
        const int noise = static_cast<int>(seed >> 10) - (1 << 21);
        v[static_cast<size_t>(i)] = i % 20000 < 500 ? 0 : static_cast<int32_t>(tone) + noise;
    }
    return v;
}

// Delay lines of the given lengths, zeroed, with their storage.
struct Chain {
    std::vector<std::vector<int32_t>> storage;
    std::vector<MultiTapLine> lines;
    std::vector<float> damping;
    explicit Chain(const std::vector<int32_t>& lengths) : damping(lengths.size(), 0.0f)
    {
        for (int32_t length : lengths) {
            storage.emplace_back(static_cast<size_t>(length), 0);
            lines.push_back(MultiTapLine{storage.back().data(), length, 0, length});
        }
    }
};

TEST(AllPassChainBlocks, MatchTheSampleBySampleChainExactly)
{
    struct Case {
        std::vector<int32_t> lengths;
        std::vector<float> gains;
        float k, wet;
        int n, total;
    };
    const Case cases[] = {
        {{26460, 20638, 16098, 12556, 9794}, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, 0.5465f, 0.5f, 30000, 41000},
        {{3, 1, 700}, {0.7f, -0.5f, 0.99f}, 0.0f, 1.0f, 5000, 5000},  // lines shorter than a block
        {{257, 255}, {0.6f, 0.8f}, 0.95f, 0.3f, 999, 2600},           // a tail shorter than its fade
        {{}, {}, 0.5f, 0.25f, 1000, 1200},                            // no lines
        {{64, 70, 90, 33, 120, 500, 47}, {0.5f, -0.7f, 0.3f, 0.9f, -0.2f, 0.6f, 0.4f}, 0.2f, 0.7f, 4000, 4500},
        // Gains past 1: the lines saturate at both ends of the integers.
        {{300, 41}, {1.7f, -1.9f}, 0.5f, 0.5f, 3000, 3000},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> input = Signal(c.total, 3);
        Chain fast(c.lengths), reference(c.lengths);
        std::vector<int32_t> a = input, b = input;
        const int32_t count = static_cast<int32_t>(c.lengths.size());
        AllPassChainRun(fast.lines.data(), c.gains.data(), fast.damping.data(), count, c.k, c.wet, a.data(), c.n,
                        c.total);
        AllPassChainRunReference(reference.lines.data(), c.gains.data(), reference.damping.data(), count, c.k, c.wet,
                                 b.data(), c.n, c.total);
        EXPECT_EQ(a, b) << count << " lines";
        for (int32_t t = 0; t < count; ++t) {
            EXPECT_EQ(fast.lines[t].position, reference.lines[t].position);
            EXPECT_EQ(fast.storage[t], reference.storage[t]);
            EXPECT_EQ(fast.damping[t], reference.damping[t]);
        }
    }
}

// Random lines, gains, damping and calls against the sample-by-sample chain,
// each case run as several calls on the same state.
TEST(AllPassChainBlocks, MatchTheReferenceOnRandomChainsAcrossCalls)
{
    unsigned seed = 12345u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    auto pick = [&next](int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(next() % static_cast<unsigned>(hi - lo + 1)); };
    const float specialGains[] = {0.0f, 1.0f, -1.0f, 1.0e9f, -3.0f, std::nanf(""), 0.999f, 2.5f};
    const float specialK[] = {0.0f, 1.0f, 0.5465f, 1.0e-7f};
    const int32_t specialLengths[] = {1, 2, 3, 4, 5, 31, 32, 33, 255, 256, 257, 511, 1000};
    for (int round = 0; round < 400; ++round) {
        const int32_t count = round % 10 == 0 ? pick(0, 64) : pick(0, 9);
        std::vector<int32_t> lengths;
        std::vector<float> gains;
        for (int32_t t = 0; t < count; ++t) {
            const unsigned kind = next() % 4;
            lengths.push_back(kind == 0 ? pick(1, 40) : kind == 1 ? pick(200, 300)
                              : kind == 2 ? specialLengths[next() % 13] : pick(1, 3000));
            gains.push_back(next() % 6 == 0 ? specialGains[next() % 8]
                                            : (static_cast<float>(next() % 20001) - 10000.0f) / 5000.0f);
        }
        const float k = next() % 3 == 0 ? specialK[next() % 4] : static_cast<float>(next() % 100001) / 100000.0f;
        const float wet = static_cast<float>(next() % 1001) / 1000.0f;
        Chain fast(lengths), reference(lengths);
        // Lines already part-way round with something in them, and damping
        // carried from before.
        for (int32_t t = 0; t < count; ++t) {
            const int32_t start = pick(0, lengths[t] - 1);
            const float memory = static_cast<float>(pick(-(1 << 24), 1 << 24));
            for (Chain* c : {&fast, &reference}) {
                c->lines[t].position = start;
                c->damping[t] = memory;
            }
            for (int32_t i = 0; i < lengths[t]; ++i) {
                const unsigned kind = next() % 50;
                const int32_t v = kind == 0 ? INT32_MAX : kind == 1 ? INT32_MIN : static_cast<int32_t>(next()) - (1 << 23);
                fast.storage[t][i] = reference.storage[t][i] = v;
            }
        }
        for (int call = 0; call < 3; ++call) {
            const int32_t total = next() % 5 == 0 ? pick(0, 3) : pick(0, 1500);
            const int32_t n = pick(0, total);
            std::vector<int32_t> a = Signal(total, next());
            if (total > 0 && next() % 3 == 0)
                a[next() % static_cast<unsigned>(total)] = next() % 2 ? INT32_MAX : INT32_MIN;
            std::vector<int32_t> b = a;
            AllPassChainRun(fast.lines.data(), gains.data(), fast.damping.data(), count, k, wet, a.data(), n, total);
            AllPassChainRunReference(reference.lines.data(), gains.data(), reference.damping.data(), count, k, wet,
                                     b.data(), n, total);
            ASSERT_EQ(a, b) << "round " << round << ", call " << call << ", " << count << " lines, n " << n
                            << ", total " << total;
            for (int32_t t = 0; t < count; ++t) {
                ASSERT_EQ(fast.lines[t].position, reference.lines[t].position) << "round " << round << " line " << t;
                ASSERT_EQ(fast.storage[t], reference.storage[t]) << "round " << round << " line " << t;
                ASSERT_EQ(std::memcmp(&fast.damping[t], &reference.damping[t], sizeof(float)), 0)
                    << "round " << round << " line " << t;
            }
        }
    }
}

// The double-precision run of the x87 form: one unit at most, and so rarely
// that a few million samples of every design show no more than a handful.
TEST(FilterSectionRun, MatchesTheExtendedPrecisionTickWithinOneUnit)
{
    const int frames = 400000;
    long long compared = 0, differing = 0;
    for (int design : {FilterLowPass, FilterBandPass, FilterHighPass}) {
        for (int channels : {1, 2, 3}) {
            for (float frequency : {0.0005f, 0.0227f, 0.3f}) {
                const float resonance = design == FilterBandPass ? 8.0f : 1.5f;
                std::vector<FilterSection> fast(static_cast<size_t>(channels)), reference;
                for (FilterSection& s : fast) {
                    s = FilterSection{design, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
                    FilterSectionDesign(frequency, resonance, 0.9f, &s);
                }
                reference = fast;
                std::vector<int32_t> a = Signal(frames * channels, 11 + channels);
                for (int32_t& x : a) x /= 2;  // keep within the working range
                std::vector<int32_t> b = a;
                FilterSectionRunX87Channels(fast.data(), channels, a.data(), frames);
                for (int j = 0; j < channels; ++j)
                    for (int i = 0; i < frames; ++i)
                        b[i * channels + j] = FilterSectionTickX87(b[i * channels + j], &reference[j]);
                for (size_t i = 0; i < a.size(); ++i) {
                    ASSERT_LE(std::abs(a[i] - b[i]), 1) << "design " << design << " sample " << i;
                    differing += a[i] != b[i];
                }
                compared += static_cast<long long>(a.size());
                for (int j = 0; j < channels; ++j) {
                    EXPECT_NEAR(fast[j].y1, reference[j].y1, std::fabs(reference[j].y1) * 1e-5f + 1.0f);
                    EXPECT_NEAR(fast[j].y2, reference[j].y2, std::fabs(reference[j].y2) * 1e-5f + 1.0f);
                }
            }
        }
    }
    EXPECT_LE(differing, compared / 1000000) << compared << " samples compared";
}

// Where the processor fuses multiply and add, the run takes the fused
// forms: the same numbers bit for bit as the separate operations, for every
// design from the lowest frequencies to past Nyquist, with resonances that
// ring for long, over full working-range squares and noise.
TEST(FilterSectionRun, FusedAndSeparateOperationsGiveTheSameNumbers)
{
    if (!FilterSectionUseFusedRun(1))
        GTEST_SKIP() << "this processor has no fused multiply-add";
    const int frames = 60000;
    std::vector<int32_t> input(static_cast<size_t>(frames) * 2);
    unsigned seed = 29;
    for (size_t i = 0; i < input.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        input[i] = i < input.size() / 2 ? ((i / 37) % 2 ? -8388608 : 8388607) : static_cast<int32_t>(seed >> 8) - (1 << 23);
    }
    for (int design : {FilterLowPass, FilterBandPass, FilterHighPass}) {
        for (float frequency : {0.0001f, 0.0227f, 0.25f, 0.49f, 0.7f}) {
            for (float resonance : {0.3f, 1.0f, 40.0f}) {
                FilterSection designed = {design, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
                FilterSectionDesign(frequency, resonance, 1.5f, &designed);
                std::vector<int32_t> runs[2] = {input, input};
                FilterSection sections[2][2] = {{designed, designed}, {designed, designed}};
                for (int fused : {0, 1}) {
                    FilterSectionUseFusedRun(fused);
                    FilterSectionRunX87Channels(sections[fused], 2, runs[fused].data(), frames);
                }
                FilterSectionUseFusedRun(1);
                EXPECT_TRUE(runs[0] == runs[1]) << design << " " << frequency << " " << resonance;
                for (int c = 0; c < 2; ++c) {
                    EXPECT_EQ(sections[0][c].y1, sections[1][c].y1);
                    EXPECT_EQ(sections[0][c].y2, sections[1][c].y2);
                }
            }
        }
    }
}

// In a 32-bit build a buffer of the longest source's samples needs more
// bytes than the address space holds: it is refused, never allocated at a
// size wrapped round to a small one.
TEST(OfflineBuffers, ASizePastTheAddressSpaceIsRefused)
{
    if (sizeof(size_t) > 4)
        GTEST_SKIP() << "every sample count fits this build's address space";
    // 2^30 + 1 samples are 2^32 + 4 bytes: 4 bytes once wrapped.
    const int32_t past = (1 << 30) + 1;
    const OfflineBuffer zeroed(past), filled(past, past);
    EXPECT_FALSE(zeroed.ok());
    EXPECT_FALSE(filled.ok());
}

TEST(FilterSectionRun, UnknownDesignOutputsZeros)
{
    FilterSection section = {3, 1.0f, 2.0f, 0.5f, 0.25f, 1.0f};
    std::vector<int32_t> samples = {5, -7, 9};
    FilterSectionRunX87Channels(&section, 1, samples.data(), 3);
    EXPECT_EQ(samples, (std::vector<int32_t>{0, 0, 0}));
}

// The offline filter and its reference over the same input (working-range
// samples already raised to 32 bits): the same up to one working unit (256
// at 32 bits), limiter and all, whether the filter streams the source
// (with its trial pass) or holds it whole.
void ExpectFilterMatchesReference(const std::vector<int32_t>& input, int channels, int design, float gain,
                                  const std::string& where)
{
    std::vector<int32_t> reference;
    ASSERT_EQ(0, fxtest::RunOnce(input, channels, [&](AudioObject* src, AudioObject* dst) {
        return TwoPoleFilterProcessReference(src, dst, design, 1000.0f, 1.0f, gain);
    }, &reference));
    ASSERT_EQ(reference.size(), input.size());
    for (int32_t wholeUpTo : {0, kOfflineFilterWholeSamples}) {
        std::vector<int32_t> fast;
        ASSERT_EQ(0, fxtest::RunOnce(input, channels, [&](AudioObject* src, AudioObject* dst) {
            return TwoPoleFilterProcessHoldingUpTo(src, dst, design, 1000.0f, 1.0f, gain, wholeUpTo);
        }, &fast));
        ASSERT_EQ(fast.size(), reference.size());
        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_LE(std::abs(static_cast<double>(fast[i]) - reference[i]), 256.0)
                << where << ", held whole up to " << wholeUpTo << ", sample " << i;
    }
}

// The estimate of a section's outputs (the recursion without rounding y to
// a float) stays within its stated bound of the x87 form's output at every
// sample: each design at low and high frequencies and resonances, over full
// working-range square waves near the resonance (the loudest the recursion
// gets) and noise. Sections that barely decay have no bound.
TEST(FilterEstimate, StaysWithinItsBoundOfTheX87Form)
{
    struct Case {
        float frequency, resonance, gain;
    };
    const Case cases[] = {{1000.0f / 44100, 1.0f, 1.0f}, {40.0f / 44100, 1.0f, 1.0f}, {0.02f, 8.0f, 1.0f},
                          {0.3f, 4.0f, 2.0f},           {0.49f, 1.0f, 1.0f},         {0.001f, 3.0f, 0.5f}};
    for (int design : {FilterLowPass, FilterBandPass, FilterHighPass}) {
        for (const Case& c : cases) {
            FilterSection designed = {design, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
            FilterSectionDesign(c.frequency, c.resonance, c.gain, &designed);
            const double bound = FilterEstimateErrorBound(designed);
            ASSERT_GE(bound, 0.0) << design << " " << c.frequency << " " << c.resonance;
            // A square wave at the resonance (a half period of 1 / (2f) samples) and noise.
            const int half = std::max(1, static_cast<int>(0.5 / (2.0 * c.frequency)));
            std::vector<int32_t> input(40000);
            unsigned seed = 3;
            for (size_t i = 0; i < input.size(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                input[i] = i < 20000 ? ((i / half) % 2 ? -8388608 : 8388607)
                                     : static_cast<int32_t>(seed >> 8) - (1 << 23);
            }
            std::vector<int32_t> exact = input;
            FilterSection section = designed;
            FilterSectionRunX87Channels(&section, 1, exact.data(), static_cast<int32_t>(exact.size()));
            FilterEstimate estimate = FilterEstimateFrom(designed);
            double worst = 0.0;
            for (size_t i = 0; i < input.size(); ++i)
                worst = std::max(worst, std::fabs(FilterEstimateTick(input[i], &estimate) - exact[i]));
            EXPECT_LE(worst, bound) << design << " " << c.frequency << " " << c.resonance;
            // The block form (channels in pairs, two frames a step, an odd
            // frame last) within the same bound: it reaches a level under
            // the exact peak by more than the bound, never one above it by
            // the bound.
            const int32_t frames = 39999;
            double peak = 0.0;
            for (int32_t i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(static_cast<double>(exact[i])));
            for (int channels : {1, 2, 3}) {
                std::vector<int32_t> interleaved;
                for (int32_t i = 0; i < frames; ++i) interleaved.insert(interleaved.end(), channels, input[i]);
                for (double level : {peak + bound, peak - bound - 1.0}) {
                    std::vector<FilterEstimate> estimates(static_cast<size_t>(channels), FilterEstimateFrom(designed));
                    EXPECT_EQ(level < peak, FilterEstimateReaches(estimates.data(), channels, interleaved.data(), frames, level))
                        << design << " " << c.frequency << " " << c.resonance << ", " << channels << " channels";
                }
            }
        }
    }
    FilterSection slow = {FilterLowPass, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    FilterSectionDesign(1e-6f, 50.0f, 1.0f, &slow);
    EXPECT_LT(FilterEstimateErrorBound(slow), 0.0);
    FilterSection unknown = {3, 0.0f, 0.0f, 0.5f, 0.25f, 1.0f};
    EXPECT_LT(FilterEstimateErrorBound(unknown), 0.0);
}

// The streamed filter's trial pass looks at the estimate: a source whose
// filtered peak passes the ceiling by a few units only must still take the
// limiter's bends, and one that stays a few units below must not. The
// input's level is found by halving, for each design and channel count.
TEST(OfflineFilters, OutputsAtTheCeilingMatchTheReference)
{
    const int32_t ceiling = 0x7FFFFF;
    for (int design : {FilterLowPass, FilterBandPass, FilterHighPass}) {
        for (int channels : {1, 2}) {
            const std::vector<int32_t> base = Signal(40001 * channels, 13);
            auto scaled = [&](double level) {
                std::vector<int32_t> working;
                for (int32_t x : base) working.push_back(static_cast<int32_t>(std::fmax(-8388608.0, std::fmin(8388607.0, x * level))));
                return working;
            };
            auto peak = [&](double level) {
                std::vector<int32_t> working = scaled(level);
                std::vector<FilterSection> sections(static_cast<size_t>(channels), FilterSection{design, 0, 0, 0, 0, 0});
                for (FilterSection& s : sections) FilterSectionDesign(1000.0f / 44100.0f, 1.0f, 1.0f, &s);
                FilterSectionRunX87Channels(sections.data(), channels, working.data(), 40001);
                int64_t most = 0;
                for (int32_t y : working) most = std::max<int64_t>(most, std::llabs(y));
                return most;
            };
            for (int64_t target : {int64_t(ceiling) + 3, int64_t(ceiling) - 3}) {
                double low = 0.0, high = 1.0;
                for (int step = 0; step < 40; ++step) {
                    const double middle = (low + high) / 2;
                    (peak(middle) <= target ? low : high) = middle;
                }
                const int64_t reached = peak(low);
                ASSERT_LE(std::llabs(reached - target), 64) << design << " " << channels;
                std::vector<int32_t> input;
                for (int32_t x : scaled(low)) input.push_back(fxtest::FromWorking(x));
                ExpectFilterMatchesReference(input, channels, design, 1.0f,
                                             "design " + std::to_string(design) + ", " + std::to_string(channels) +
                                                 " channels, peak " + std::to_string(reached));
            }
        }
    }
}

// A filtered peak just past the limiter's ceiling (by 1 to 8 units where
// the output steps by units), or just at it, in a run that straddles the
// streamed pass's block boundary (the peak on the second block's first
// frame): only the whole-buffer pass bends
// that run as one, so a trial pass that missed the peak would leave the
// run's part in the first block unbent. The signal, scaled by halving to
// its level, is delayed by leading silence to put its peak there; the band
// and high passes take a gain to reach the ceiling.
TEST(OfflineFilters, PeakJustPastTheCeilingAcrossABlockBoundaryMatchesTheReference)
{
    const int64_t ceiling = kOfflineCeiling;
    for (int design : {FilterLowPass, FilterBandPass, FilterHighPass}) {
        const float gain = design == FilterLowPass ? 1.0f : 3.0f;
        for (int channels : {1, 2}) {
            const int32_t boundary = kOfflineStreamBlock / channels;  // the second block's first frame
            const std::vector<int32_t> base = Signal(boundary * channels, 17);
            auto scaled = [&](double level) {
                std::vector<int32_t> working;
                for (int32_t x : base)
                    working.push_back(static_cast<int32_t>(std::fmax(-8388608.0, std::fmin(8388607.0, x * level))));
                return working;
            };
            // The signal at a level, filtered from rest: its peak's magnitude and frame.
            auto filtered = [&](double level, int32_t* peakFrame) {
                std::vector<int32_t> working = scaled(level);
                std::vector<FilterSection> sections(static_cast<size_t>(channels), FilterSection{design, 0, 0, 0, 0, 0});
                for (FilterSection& s : sections) FilterSectionDesign(1000.0f / 44100.0f, 1.0f, gain, &s);
                FilterSectionRunX87Channels(sections.data(), channels, working.data(), boundary);
                int64_t most = -1;
                for (size_t i = 0; i < working.size(); ++i) {
                    if (std::llabs(working[i]) > most) {
                        most = std::llabs(working[i]);
                        *peakFrame = static_cast<int32_t>(i) / channels;
                    }
                }
                return std::make_pair(most, working);
            };
            for (int64_t target : {ceiling + 1, ceiling}) {
                double low = 0.0, high = 1.0;
                int32_t frame = 0;
                for (int step = 0; step < 50; ++step) {
                    const double middle = (low + high) / 2;
                    (filtered(middle, &frame).first <= target ? low : high) = middle;
                }
                const double level = target > ceiling ? high : low;
                const auto [reached, output] = filtered(level, &frame);
                const std::string where = "design " + std::to_string(design) + ", " + std::to_string(channels) +
                                          " channels, peak " + std::to_string(reached);
                // The high pass's output steps by its recursion's float
                // spacing (tens of units at its internal level).
                ASSERT_LE(std::llabs(reached - target), design == FilterHighPass ? 64 : 8) << where;
                ASSERT_EQ(reached > ceiling, target > ceiling) << where;
                // The frame before the peak lies in the same run (the same sign).
                ASSERT_GT(frame, 0) << where;
                const int32_t* at = &output[static_cast<size_t>(frame) * channels];
                const int32_t* before = at - channels;
                bool sameRun = false;
                for (int j = 0; j < channels; ++j)
                    sameRun |= std::llabs(at[j]) == reached && (at[j] > 0) == (before[j] > 0) && before[j] != 0;
                ASSERT_TRUE(sameRun) << where;
                std::vector<int32_t> input(static_cast<size_t>(boundary - frame) * channels, 0);
                for (int32_t x : scaled(level)) input.push_back(fxtest::FromWorking(x));
                input.resize(input.size() + static_cast<size_t>(boundary) * channels, 0);
                ExpectFilterMatchesReference(input, channels, design, gain, where);
            }
        }
    }
}

// The whole offline filter: the same as its reference up to one working unit
// (256 at 32 bits), limiter and all.
TEST(OfflineFilters, TwoPoleFilterMatchesItsReference)
{
    for (int design : {0, 1, 2, 3}) {
        for (int channels : {1, 2}) {
            std::vector<int32_t> input = Signal(60000 * channels, 5);
            for (int32_t& x : input) x = fxtest::FromWorking(x / 2);
            ExpectFilterMatchesReference(input, channels, design, 1.0f, "design " + std::to_string(design));
        }
    }
}

// A source longer than a few blocks streams through the filter when no
// sample passes the limiter's ceiling, and takes the whole-buffer pass when
// one does (the limiter's runs then cross the blocks): either way the output
// is the reference's. The frames end inside a block.
TEST(OfflineFilters, StreamedAndWholeBufferPassesMatchTheReference)
{
    struct Case {
        int channels;
        int divisor;   // of the working-range signal
        float gain;
        bool limited;  // the filtered signal passes the ceiling
    };
    const Case cases[] = {{2, 8, 1.0f, false}, {1, 8, 1.0f, false}, {2, 1, 2.0f, true}, {1, 1, 2.0f, true}};
    for (const Case& c : cases) {
        for (int design : {0, 1, 2}) {
            std::vector<int32_t> working = Signal(50001 * c.channels, 9), input;
            for (int32_t& x : working) x = x / c.divisor * 3 / 4;
            for (int32_t x : working) input.push_back(fxtest::FromWorking(x));
            // Whether the limiter has anything to do.
            std::vector<FilterSection> sections(static_cast<size_t>(c.channels), FilterSection{design, 0, 0, 0, 0, 0});
            for (FilterSection& s : sections) FilterSectionDesign(1000.0f / 44100.0f, 1.0f, c.gain, &s);
            FilterSectionRunX87Channels(sections.data(), c.channels, working.data(), 50001);
            bool passes = false;
            for (int32_t y : working) passes |= std::abs(static_cast<double>(y)) > 0x7FFFFF;
            EXPECT_EQ(c.limited, passes) << c.channels << " channels, design " << design;

            ExpectFilterMatchesReference(input, c.channels, design, c.gain,
                                         std::to_string(c.channels) + " channels, design " + std::to_string(design));
        }
    }
}

// The two-channel register path of the modulated delay against the scalar
// frame: flange at its defaults, feedback loud enough to saturate, chorus
// voices with amplitude modulation, every LFO shape, inputs shorter than the
// fade, a line carried from one block to the next, and blocks quiet and long
// enough to stream through the fast form. Exactly equal: the
// output, the line and the phase handed back.
TEST(ModulatedDelay, StereoRegisterPathMatchesTheScalarFrames)
{
    struct Case {
        int voices;
        float feedback, depth, delay, amplitudeDepth, rate;
        int shape, frames, blockFrames;
        double loudness;  // of the working-range signal
    };
    const Case cases[] = {
        {2, 0.33f, 0.5f, 0.0012f, 0.0f, 0.5f, LfoSine, 30000, 30000, 0.5},      // the flange's defaults
        {2, 1.5f, 1.0f, 0.004f, 0.0f, 3.0f, LfoRectified, 20000, 7000, 1.0},    // runaway, saturating
        {6, 0.5f, 1.0f, 0.02f, 0.4f, 1.5f, LfoSine, 20000, 4096, 1.0},         // chorus voices
        {10, -0.7f, 0.8f, 0.01f, 0.9f, 0.7f, LfoRandomRamp, 15000, 15000, 2.0},
        {2, 0.5f, 0.5f, 0.0012f, 0.0f, 0.5f, LfoSine, 7, 7, 1.0},               // shorter than the fade
        {3, 0.5f, 0.3f, 0.00002f, 0.2f, 900.0f, LfoSine, 3000, 1000, 1.0},     // a line of a few frames
        {2, 0.33f, 0.5f, 0.0012f, 0.0f, 0.5f, LfoRectified, 45000, 20000, 0.25}, // quiet blocks, streamed
    };
    for (const Case& c : cases) {
        std::vector<int32_t> input = Signal(c.frames * 2, 9);
        for (int32_t& x : input) x = fxtest::FromWorking(static_cast<int32_t>(std::fmax(-8.3e6, std::fmin(8.3e6, x * c.loudness))));
        std::vector<int32_t> outputs[2], lines[2];
        float phases[2] = {0.25f, 0.25f};
        for (int reference = 0; reference < 2; ++reference) {
            DelayBuffer* line = nullptr;
            LfoSeedRandom(5);
            outputs[reference] = fxtest::RunInBlocks(input, 2, c.blockFrames, [&](AudioObject* src, AudioObject* dst) {
                if (!line) line = DelayBufferNew(src, c.depth, c.delay);
                return reference ? ModulatedDelayProcessReference(line, src, dst, c.voices, c.feedback, c.depth, c.delay,
                                                                  c.amplitudeDepth, c.rate, &phases[reference], c.shape)
                                 : ModulatedDelayProcess(line, src, dst, c.voices, c.feedback, c.depth, c.delay,
                                                         c.amplitudeDepth, c.rate, &phases[reference], c.shape, 0);
            });
            ASSERT_NE(line, nullptr);
            lines[reference].assign(line->samples, line->samples + line->length);
            lines[reference].push_back(line->position);
            DelayBufferFree(line);
        }
        EXPECT_EQ(outputs[0], outputs[1]) << c.voices << " voices, shape " << c.shape;
        EXPECT_EQ(lines[0], lines[1]) << c.voices << " voices, shape " << c.shape;
        EXPECT_EQ(phases[0], phases[1]);
    }
}

// The echo's four-lane run over the source against the sample-by-sample
// one: a 1/16 delay with feedback, a runaway feedback that saturates the
// line, a line of one frame and one of three samples, a line carried across
// blocks, mono and stereo, with and without the tail. Exactly equal.
TEST(OfflineEchoRun, FourLanesMatchTheSampleBySampleRun)
{
    struct Case {
        float delay, wet, feedback;
        int tail, channels, frames, blockFrames;
    };
    const Case cases[] = {
        {0.125f, 0.5f, 0.5f, 1, 2, 30000, 30000},  // the benchmark's job
        {0.01f, 1.0f, 1.9f, 0, 2, 20000, 6000},     // runaway feedback
        {0.0f, 0.7f, -0.9f, 1, 1, 5000, 5000},      // one frame
        {0.00007f, 0.3f, 0.8f, 1, 1, 9001, 2500},   // a line of three samples
        {0.05f, -2.0f, 0.99f, 0, 1, 40000, 333},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> input = Signal(c.frames * c.channels, 13);
        for (int32_t& x : input) x = fxtest::FromWorking(static_cast<int32_t>(std::fmax(-8.3e6, std::fmin(8.3e6, x))));
        std::vector<int32_t> outputs[2], lines[2];
        for (int reference = 0; reference < 2; ++reference) {
            EchoLine* line = nullptr;
            outputs[reference] = fxtest::RunInBlocks(input, c.channels, c.blockFrames, [&](AudioObject* src, AudioObject* dst) {
                if (!line) line = EchoLineNew(src, c.delay);
                return reference ? EchoProcessReference(line, src, dst, c.wet, c.feedback, c.tail, 0.03f, 2.0f)
                                 : EchoProcess(line, src, dst, c.wet, c.feedback, c.tail, 0.03f, 2.0f);
            });
            ASSERT_NE(line, nullptr);
            lines[reference].assign(line->samples, line->samples + line->length);
            lines[reference].push_back(line->position);
            EchoLineFree(line);
        }
        EXPECT_EQ(outputs[0], outputs[1]) << "delay " << c.delay;
        EXPECT_EQ(lines[0], lines[1]) << "delay " << c.delay;
    }
}

// Large blocks come from their own path; freed dirty memory must still come
// back zeroed from AudioCalloc.
TEST(AudioMemory, LargeBlocksAreZeroedAndWritable)
{
    const size_t bytes = (size_t(9) << 20) + 12;
    for (int round = 0; round < 3; ++round) {
        unsigned char* dirty = static_cast<unsigned char*>(AudioMalloc(bytes));
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xA5, bytes);
        AudioFree(dirty);
        unsigned char* clean = static_cast<unsigned char*>(AudioCalloc(bytes / 4 + 1, 4));
        ASSERT_NE(clean, nullptr);
        size_t nonzero = 0;
        for (size_t i = 0; i < bytes; ++i) nonzero += clean[i] != 0;
        EXPECT_EQ(nonzero, 0u);
        clean[bytes - 1] = 1;
        AudioFree(clean);
    }
    EXPECT_EQ(AudioCalloc(SIZE_MAX / 2, 4), nullptr);  // the size overflows
}

}  // namespace
