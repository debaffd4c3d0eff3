#pragma once
// Branch-free double-precision atan2 and sincos for the phase vocoder's
// per-bin work, accurate to a few units in the last place over the ranges
// used there (any atan2 arguments; sincos of angles within -pi..pi).
#include <cmath>

#include "common/MathConstants.h"

namespace fasttrig {

const double kHalfPi = kPi / 2;
const double kQuarterPi = kPi / 4;
const double kTanEighthPi = 0.41421356237309504880;

// Coefficients (-1)^j / (2j + 1) of the arctangent's Taylor series.
struct AtanSeries {
    double c[19];
    constexpr AtanSeries() : c() {
        for (int j = 0; j < 19; ++j) c[j] = (j % 2 ? -1.0 : 1.0) / (2 * j + 1);
    }
};
inline constexpr AtanSeries kAtanSeries{};

// atan(t) for |t| <= tan(pi/8): the series to t^37 (error below 1e-16),
// evaluated in a tree (Estrin) so that the products do not wait on each other.
inline double AtanSmall(double t) {
    const double* c = kAtanSeries.c;
    const double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4, t16 = t8 * t8, t32 = t16 * t16;
    const double q0 = c[0] + c[1] * t2, q1 = c[2] + c[3] * t2, q2 = c[4] + c[5] * t2;
    const double q3 = c[6] + c[7] * t2, q4 = c[8] + c[9] * t2, q5 = c[10] + c[11] * t2;
    const double q6 = c[12] + c[13] * t2, q7 = c[14] + c[15] * t2, q8 = c[16] + c[17] * t2;
    const double r0 = q0 + q1 * t4, r1 = q2 + q3 * t4, r2 = q4 + q5 * t4, r3 = q6 + q7 * t4;
    const double r4 = q8 + c[18] * t4;
    const double s0 = r0 + r1 * t8, s1 = r2 + r3 * t8;
    return t * ((s0 + s1 * t16) + r4 * t32);
}

inline double Atan2(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
    // atan(z) = pi/4 + atan((z - 1) / (z + 1)) for z = small / big above tan(pi/8).
    const bool reduce = small > kTanEighthPi * big;
    const double num = reduce ? small - big : small;
    const double den = reduce ? small + big : (big > 0.0 ? big : 1.0);
    double r = AtanSmall(num / den) + (reduce ? kQuarterPi : 0.0);
    r = ay > ax ? kHalfPi - r : r;
    r = x < 0.0 ? kPi - r : r;
    return std::signbit(y) ? -r : r;
}

// x rounded to the nearest integer (|x| below 2^51), without a library call.
inline double RoundNearest(double x) {
    const double kRound = 6755399441055744.0;  // 1.5 x 2^52
    return (x + kRound) - kRound;
}

// sin and cos of x, |x| <= pi (a little beyond is fine).
inline void SinCos(double x, double* s, double* c) {
    const double q = RoundNearest(x * (2.0 / kPi));
    // pi/2 in two parts keeps the reduced angle exact to double precision.
    const double r = (x - q * 1.5707963267948965580) - q * 6.123233995736766036e-17;
    const double r2 = r * r;
    // Taylor series on |r| <= pi/4: sin to r^17, cos to r^18.
    double sp = 1.0 / 355687428096000.0;  // 1/17!
    sp = sp * r2 - 1.0 / 1307674368000.0;
    sp = sp * r2 + 1.0 / 6227020800.0;
    sp = sp * r2 - 1.0 / 39916800.0;
    sp = sp * r2 + 1.0 / 362880.0;
    sp = sp * r2 - 1.0 / 5040.0;
    sp = sp * r2 + 1.0 / 120.0;
    sp = sp * r2 - 1.0 / 6.0;
    const double sr = r + r * r2 * sp;
    double cp = 1.0 / 6402373705728000.0;  // 1/18!
    cp = cp * r2 - 1.0 / 20922789888000.0;
    cp = cp * r2 + 1.0 / 87178291200.0;
    cp = cp * r2 - 1.0 / 479001600.0;
    cp = cp * r2 + 1.0 / 3628800.0;
    cp = cp * r2 - 1.0 / 40320.0;
    cp = cp * r2 + 1.0 / 720.0;
    cp = cp * r2 - 1.0 / 24.0;
    cp = cp * r2 + 0.5;
    const double cr = 1.0 - r2 * cp;
    // Rotate by the quadrant.
    const int quadrant = static_cast<int>(q) & 3;
    const double sa = (quadrant & 1) ? cr : sr;
    const double ca = (quadrant & 1) ? sr : cr;
    *s = (quadrant & 2) ? -sa : sa;
    *c = ((quadrant + 1) & 2) ? -ca : ca;
}

}  // namespace fasttrig
