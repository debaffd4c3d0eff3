// Single-precision real FFT against the double-precision transform, both
// ways, over every family of lengths the vocoder can meet: powers of two,
// other lengths whose half has no prime factor above 5 (an odd half, and a
// first stage with an odd number of columns, included), and lengths left to
// the double transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DspTestSupport.h"
#include "engine/MixedRadixFft.h"
#include "engine/MixedRadixFftFloat.h"
#include "engine/RealFft.h"
#include "engine/RealFftFloat.h"

namespace {

// Powers of two; 2,3,5-smooth halves (135 and 216 with an odd number of
// first-stage columns); lengths left to the double transform.
const int kLengths[] = {2, 4, 8, 16, 64, 256, 1024, 4096, 6, 10, 12, 30, 270, 432, 864, 1000, 1080, 14, 862, 1722};

// The largest gap between a float result and the double one, relative to
// the largest magnitude of the double one.
double RelativeGap(const std::vector<float>& got, const std::vector<double>& want) {
    double gap = 0, scale = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        gap = std::max(gap, std::fabs(got[i] - want[i]));
        scale = std::max(scale, std::fabs(want[i]));
    }
    return gap / scale;
}

// A float transform rounds each of its stages to float: 1e-6 of the
// result's scale allows about 8 units in the last place (the lengths here
// stay within 2e-7), while a wrong twiddle, bin or sign is off by the scale
// itself.
const double kBound = 1e-6;

// Forward from random samples; inverse from a random spectrum (the
// imaginary parts of bins 0 and n/2 have no place in the layout).
TEST(RealFftFloat, BothDirectionsMatchTheDoubleTransform) {
    const struct {
        const char* name;
        void (*single)(float*, const FftFloatPlan*);
        void (*wide)(double*, const FftPlan*);
    } directions[] = {{"forward", FftFloatForwardReal, FftForwardReal},
                      {"inverse", FftFloatInverseReal, FftInverseReal}};
    for (const auto& direction : directions) {
        for (int n : kLengths) {
            FftFloatPlan* plan = FftFloatCreate(n);
            FftPlan* reference = FftCreate(n);
            ASSERT_NE(plan, nullptr) << n;
            ASSERT_NE(reference, nullptr) << n;
            std::vector<float> x = dsptest::RandomValues<float>(n, 17u * n);
            std::vector<double> want(x.begin(), x.end());
            direction.single(x.data(), plan);
            direction.wide(want.data(), reference);
            EXPECT_LT(RelativeGap(x, want), kBound) << direction.name << " n=" << n;
            FftFloatDestroy(plan);
            FftDestroy(reference);
        }
    }
}

TEST(RealFftFloat, InverseOfForwardReturnsInput) {
    for (int n : kLengths) {
        FftFloatPlan* plan = FftFloatCreate(n);
        ASSERT_NE(plan, nullptr) << n;
        const std::vector<float> x = dsptest::RandomValues<float>(n, 3u * n);
        std::vector<float> y = x;
        FftFloatForwardReal(y.data(), plan);
        FftFloatInverseReal(y.data(), plan);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(y[i], x[i], kBound) << "n=" << n << " i=" << i;
        FftFloatDestroy(plan);
    }
}

// Also lengths whose tables would not fit: a half length of 3 x 2^28 (its
// stages' twiddles past 2^31 entries) and 2^30 + 1 (no factor table, and a
// Bluestein length past the int range). Refused before anything that size
// is allocated, so the test stays small.
TEST(RealFftFloat, RejectsLengthsItCannotTransform) {
    for (int n : {-4, 0, 1, 3, 1023, 1610612736, 2147483646, 2147483647, (1 << 30) + 2})
        EXPECT_EQ(FftFloatCreate(n), nullptr) << n;
    for (int h : {805306368, 1073741823}) {
        EXPECT_EQ(MixedRadixFloatCreate(h), nullptr) << h;
        EXPECT_EQ(MixedRadixCreate(h), nullptr) << h;
    }
    FftFloatDestroy(nullptr);
}

}  // namespace
