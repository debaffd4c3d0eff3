// The vocoder's atan2 and sincos against the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/FastTrig.h"
#include "engine/FastTrigPair.h"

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

}  // namespace
