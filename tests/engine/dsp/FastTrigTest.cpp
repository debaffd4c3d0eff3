// The vocoder's atan2 and sincos against the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/FastTrig.h"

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

}  // namespace
