// Real FFT: known spectra, agreement with a direct DFT, and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "DspTestSupport.h"
#include "common/MathConstants.h"
#include "engine/RealFft.h"

namespace {


// Direct DFT packed in the transform's layout.
std::vector<double> NaiveSpectrum(const std::vector<double>& x) {
    const int n = static_cast<int>(x.size());
    std::vector<double> out(n, 0.0);
    for (int k = 0; k <= n / 2; ++k) {
        long double re = 0, im = 0;
        for (int m = 0; m < n; ++m) {
            const long double a = -2.0L * kPi * ((static_cast<long long>(m) * k) % n) / n;
            re += x[m] * std::cos(a);
            im += x[m] * std::sin(a);
        }
        out[k] = static_cast<double>(re);
        if (k > 0 && k < n / 2) out[n - k] = static_cast<double>(im);
    }
    return out;
}

std::vector<double> RandomSignal(int n, unsigned seed) { return dsptest::RandomValues<double>(n, seed); }

std::vector<double> Forward(std::vector<double> x) {
    FftPlan* plan = FftCreate(static_cast<int>(x.size()));
    EXPECT_NE(plan, nullptr);
    if (plan) FftForwardReal(x.data(), plan);
    FftDestroy(plan);
    return x;
}

TEST(RealFft, ImpulseGivesFlatSpectrum) {
    std::vector<double> x = {1, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<double> expected = {1, 1, 1, 1, 1, 0, 0, 0};
    const std::vector<double> spectrum = Forward(x);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(spectrum[i], expected[i], 1e-12) << i;
}

TEST(RealFft, CosineAndSineLandOnBinOne) {
    std::vector<double> c(8), s(8);
    for (int m = 0; m < 8; ++m) {
        c[m] = std::cos(2 * kPi * m / 8);
        s[m] = std::sin(2 * kPi * m / 8);
    }
    const std::vector<double> cs = Forward(c), ss = Forward(s);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(cs[i], i == 1 ? 4.0 : 0.0, 1e-12) << i;
        EXPECT_NEAR(ss[i], i == 7 ? -4.0 : 0.0, 1e-12) << i;
    }
}

// Power-of-two lengths (split radix) and other even lengths (the general
// path the vocoder's synthesis side uses) must both match the direct DFT.
TEST(RealFft, MatchesDirectDftInPackedLayout) {
    for (int n : {4, 8, 16, 32, 64, 256, 1024, 2, 6, 10, 30, 90, 862, 864, 1000}) {
        const std::vector<double> x = RandomSignal(n, static_cast<unsigned>(n));
        const std::vector<double> expected = NaiveSpectrum(x);
        const std::vector<double> spectrum = Forward(x);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(spectrum[i], expected[i], 1e-9 * n) << "n=" << n << " i=" << i;
    }
}

TEST(RealFft, InverseOfForwardReturnsInput) {
    std::vector<int> sizes;
    for (int n = 4; n <= 4096; n *= 2) sizes.push_back(n);
    sizes.insert(sizes.end(), {6, 862, 1722});
    for (int n : sizes) {
        FftPlan* plan = FftCreate(n);
        ASSERT_NE(plan, nullptr) << n;
        const std::vector<double> x = RandomSignal(n, 7u + n);
        std::vector<double> y = x;
        FftForwardReal(y.data(), plan);
        FftInverseReal(y.data(), plan);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(y[i], x[i], 1e-12) << "n=" << n << " i=" << i;
        FftDestroy(plan);
    }
}

// Each fast path against its reference, both ways: mixed radix against split
// radix (powers of two) and against the plain Bluestein evaluation (half
// lengths with no prime factor above 5: 6, 10, 12, 1000, 864, 1080), and
// Bluestein without bit reversal against the plain one (7, 431, 861, 1025 and
// 1723 as half lengths). Both round differently; 1e-13 of the signal's scale
// (about 30 units in the last place over a 1024-point convolution) bounds
// the gap.
TEST(RealFft, FastPathsMatchTheirReferences) {
    for (int n : {4, 8, 16, 64, 1024, 4096, 6, 10, 12, 1000, 864, 1080, 14, 862, 1722, 2050, 3446}) {
        FftPlan* plan = FftCreate(n);
        ASSERT_NE(plan, nullptr) << n;
        const std::vector<double> x = RandomSignal(n, 31u * n);
        std::vector<double> fast = x, reference = x;
        FftForwardReal(fast.data(), plan);
        FftForwardRealReference(reference.data(), plan);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(fast[i], reference[i], 1e-13 * n) << "n=" << n << " i=" << i;
        FftInverseReal(fast.data(), plan);
        FftInverseRealReference(reference.data(), plan);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(fast[i], reference[i], 1e-13) << "n=" << n << " i=" << i;
        FftDestroy(plan);
    }
}

TEST(RealFft, RejectsLengthsItCannotTransform) {
    for (int n : {-4, 0, 1, 3, 1023}) EXPECT_EQ(FftCreate(n), nullptr) << n;
    FftDestroy(nullptr);
}

TEST(RealFft, BitReverseTableOfEight) {
    int table[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    FftBuildBitReverse(table, 8);
    const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table[i], expected[i]);
}

}  // namespace
