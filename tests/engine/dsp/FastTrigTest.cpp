// The vocoder's atan2 and sincos against the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/FastTrig.h"
#include "engine/FastTrigPair.h"
#include "engine/FastTrigQuad.h"

namespace {

TEST(FastTrig, Atan2MatchesTheLibraryInEveryQuadrant) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        const double y = dist(gen) * (i % 7 == 0 ? 1e-6 : 1e3), x = dist(gen);
        ASSERT_NEAR(fasttrig::Atan2(y, x), std::atan2(y, x), 1e-14) << y << " " << x;
    }
    const double edges[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {1e-300, -1}, {-0.0, -1}};
    for (const auto& e : edges) EXPECT_NEAR(fasttrig::Atan2(e[0], e[1]), std::atan2(e[0], e[1]), 1e-15);
}

TEST(FastTrig, SinCosMatchTheLibraryOverOneTurn) {
    for (int i = -200000; i <= 200000; ++i) {
        const double x = 3.2 * i / 200000.0;
        double s, c;
        fasttrig::SinCos(x, &s, &c);
        ASSERT_NEAR(s, std::sin(x), 1e-15) << x;
        ASSERT_NEAR(c, std::cos(x), 1e-15) << x;
    }
}

// The two-lane atan2 must give the scalar one's numbers exactly, signed
// zeros and the octant edges included, in either lane.
TEST(FastTrig, Atan2PairEqualsTheScalarBitForBit) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> ys, xs;
    for (int i = 0; i < 100000; ++i) {
        ys.push_back(dist(gen) * (i % 5 == 0 ? 1e-9 : 1e4));
        xs.push_back(dist(gen));
    }
    const double t = fasttrig::kTanEighthPi;
    const double edges[][2] = {{0, 0},  {-0.0, 0}, {0, -0.0}, {-0.0, -0.0}, {0, 1}, {0, -1}, {1, 0},
                               {-1, 0}, {1, 1},    {-1, -1},  {t, 1},       {-t, -1}, {1, t}, {1e-300, -1}};
    for (const auto& e : edges) {
        ys.push_back(e[0]);
        xs.push_back(e[1]);
    }
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        double out[2];
        _mm_storeu_pd(out, fasttrig::Atan2Pair(_mm_loadu_pd(&ys[i]), _mm_loadu_pd(&xs[i])));
        for (int lane = 0; lane < 2; ++lane) {
            const double expected = fasttrig::Atan2(ys[i + lane], xs[i + lane]);
            ASSERT_EQ(std::memcmp(&out[lane], &expected, sizeof(double)), 0)
                << ys[i + lane] << " " << xs[i + lane] << ": " << out[lane] << " vs " << expected;
        }
    }
}

// The two-lane sincos must give the scalar one's numbers exactly, in every
// quadrant (negative ones included), at the quadrant edges and a little
// beyond pi, in either lane.
TEST(FastTrig, SinCosPairEqualsTheScalarBitForBit) {
    std::vector<double> xs;
    for (int i = -100000; i <= 100000; ++i) xs.push_back(3.3 * i / 100000.0);
    for (int q = -2; q <= 2; ++q) {
        for (double d : {-1e-12, 0.0, 1e-12}) xs.push_back(q * fasttrig::kHalfPi / 2 + d);
    }
    xs.push_back(-0.0);
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        double s[2], c[2];
        __m128d sp, cp;
        fasttrig::SinCosPair(_mm_loadu_pd(&xs[i]), &sp, &cp);
        _mm_storeu_pd(s, sp);
        _mm_storeu_pd(c, cp);
        for (int lane = 0; lane < 2; ++lane) {
            double es, ec;
            fasttrig::SinCos(xs[i + lane], &es, &ec);
            ASSERT_EQ(std::memcmp(&s[lane], &es, sizeof(double)), 0) << xs[i + lane] << ": " << s[lane] << " vs " << es;
            ASSERT_EQ(std::memcmp(&c[lane], &ec, sizeof(double)), 0) << xs[i + lane] << ": " << c[lane] << " vs " << ec;
        }
    }
}

// The float versions against the library: atan2 in every quadrant, at the
// octant edges and with zeros, sine and cosine over a turn and a little
// beyond, in every lane.
TEST(FastTrig, QuadVersionsAreWithinFloatPrecision) {
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<float> ys, xs;
    for (int i = 0; i < 100000; ++i) {
        ys.push_back(static_cast<float>(dist(gen) * (i % 5 == 0 ? 1e-6 : 1e3)));
        xs.push_back(static_cast<float>(dist(gen)));
    }
    const float t = static_cast<float>(fasttrig::kTanEighthPi);
    const float edges[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {t, 1}, {-t, -1}, {1, t}, {0, 0}};
    for (const auto& e : edges) {
        ys.push_back(e[0]);
        xs.push_back(e[1]);
    }
    for (size_t i = 0; i + 3 < ys.size(); i += 2) {
        float out[4];
        _mm_storeu_ps(out, fasttrig::Atan2Quad(_mm_loadu_ps(&ys[i]), _mm_loadu_ps(&xs[i])));
        for (int lane = 0; lane < 4; ++lane) {
            const double y = ys[i + lane], x = xs[i + lane];
            const double expected = (y == 0 && x == 0) ? 0.0 : std::atan2(y, x);
            ASSERT_NEAR(out[lane], expected, 3e-7) << y << " " << x;
        }
    }
    for (int i = -100000; i <= 100000; i += 4) {
        float x[4], s[4], c[4];
        for (int lane = 0; lane < 4; ++lane) x[lane] = static_cast<float>(3.3 * (i + lane) / 100000.0);
        __m128 sq, cq;
        fasttrig::SinCosQuad(_mm_loadu_ps(x), &sq, &cq);
        _mm_storeu_ps(s, sq);
        _mm_storeu_ps(c, cq);
        for (int lane = 0; lane < 4; ++lane) {
            ASSERT_NEAR(s[lane], std::sin(static_cast<double>(x[lane])), 2e-7) << x[lane];
            ASSERT_NEAR(c[lane], std::cos(static_cast<double>(x[lane])), 2e-7) << x[lane];
        }
    }
}

// Angles in 2^-32 turns, as the vocoder keeps its synthesis phases: every
// quadrant, both sides of each quadrant's edge (where the rounded top bits
// change) and the ends of the 32-bit range, which are the same half turn.
TEST(FastTrig, SinCosOfTurnsOverTheWholeRange) {
    std::vector<uint32_t> turns;
    for (uint32_t q = 0; q < 8; ++q) {
        const uint32_t edge = q << 29;  // eighth turns: quadrant centres and edges
        for (uint32_t d : {0u, 1u, 2u, 1000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0u - 1000u}) turns.push_back(edge + d);
    }
    for (uint32_t v : {0x7FFFFFFFu, 0x80000000u, 0x80000001u}) turns.push_back(v);
    for (uint32_t v = 12345; turns.size() < 100000; v += 2654435761u) turns.push_back(v);
    while (turns.size() % 4 != 0) turns.pop_back();
    for (size_t i = 0; i < turns.size(); i += 4) {
        float s[4], c[4];
        __m128 sq, cq;
        fasttrig::SinCosTurnsQuad(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&turns[i])), &sq, &cq);
        _mm_storeu_ps(s, sq);
        _mm_storeu_ps(c, cq);
        for (int lane = 0; lane < 4; ++lane) {
            const double angle = kTwoPi * turns[i + lane] / 4294967296.0;
            ASSERT_NEAR(s[lane], std::sin(angle), 2e-7) << turns[i + lane];
            ASSERT_NEAR(c[lane], std::cos(angle), 2e-7) << turns[i + lane];
        }
    }
}

}  // namespace
