#include "util/LevelMath.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/MathConstants.h"
#include "common/Saturate.h"

namespace {

const double kLevelScaleFactor = 66.4385619;  // 20 / log10(2)
const double kLevelFloorRatio = 0.007874015;  // 1 / 127
const double kLog10Of2 = 0.301029995;
const double kFullScale = 32767.0;
const double kFrequencyOfC0 = 16.3515978312874104;

int ClampSampleLevel(int level) { return std::clamp(level, 0, 32767); }

// sin(a) for 0 <= a <= 1.6 as the cosine of b = pi/2 - a (exact by
// Sterbenz's lemma near the quarter turn, plus the low part of pi/2):
// 1 + b^2 p(b^2) with p of degree 6 fitted to (cos b - 1) / b^2 over
// b^2 <= 2.5 (Chebyshev), within 1e-14 of the library's sine over the whole
// range. What the limiter needs is absolute: knee + ceiling x sin falls on
// the same side of an integer as with the library's sine but for a few
// samples in ten million. Near a quarter turn, where a run's peak lands and
// the sum is the ceiling itself, it gives 1 exactly, as the library does.
const double kQuarterSineFit[7] = {-1.1059722371086482e-11, 2.086270815584606e-09, -2.7557080406760586e-07,
                                   2.4801585215080394e-05,  -0.0013888888880202546, 0.041666666666531,
                                   -0.49999999999999656};

inline double QuarterSine(double a) {
    const double kHalfPiHigh = 1.5707963267948966;
    const double kHalfPiLow = 6.123233995736766e-17;
    const double b = (kHalfPiHigh - a) + kHalfPiLow;
    const double b2 = b * b;
    double p = kQuarterSineFit[0];
    for (int i = 1; i < 7; ++i) p = p * b2 + kQuarterSineFit[i];
    return 1.0 + b2 * p;
}

inline double FastSine(double a) { return a >= 0.0 && a <= 1.6 ? QuarterSine(a) : std::sin(a); }
inline double LibrarySine(double a) { return std::sin(a); }

// Bends one limiting run (peak above the ceiling) along the quarter sine.
template <double (*Sine)(double)>
void BendRun(int* run, int length, float knee, float ceiling, double peak) {
    float range = ceiling - knee;
    float k = (float)(kPi / (2.0 * (peak - knee)));
    for (int i = 0; i < length; ++i) {
        double v = run[i];
        if (v > knee)
            run[i] = TruncToInt(knee + range * Sine(k * (v - knee)));
        else if (v < -knee)
            run[i] = -TruncToInt(knee + range * Sine(k * (-v - knee)));
    }
}

// BendRun<FastSine> for a knee of 0 or more, where a sample's magnitude
// alone decides whether it bends: one loop without branches for both signs,
// which vectorises. Angles are held at 0 or more so that the lanes of
// samples that stay unchanged compute nothing out of range.
void BendRunFromMagnitude(int* run, int length, float knee, float ceiling, double peak) {
    const float range = ceiling - knee;
    const float k = (float)(kPi / (2.0 * (peak - knee)));
    for (int i = 0; i < length; ++i) {
        const double v = run[i];
        const double m = std::fabs(v);
        const double angle = std::max(0.0, k * (m - knee));
        const int bent = (int)(knee + range * QuarterSine(angle));  // knee .. ceiling
        run[i] = m > knee ? (v < 0.0 ? -bent : bent) : run[i];
    }
}

// a x x + b, lane by lane.
inline __m128d MulAdd(__m128d a, __m128d x, double b) { return _mm_add_pd(_mm_mul_pd(a, x), _mm_set1_pd(b)); }

// QuarterSine of two angles: the same operations in the same order, the
// same bits.
inline __m128d QuarterSinePair(__m128d a) {
    const __m128d b = _mm_add_pd(_mm_sub_pd(_mm_set1_pd(1.5707963267948966), a), _mm_set1_pd(6.123233995736766e-17));
    const __m128d b2 = _mm_mul_pd(b, b);
    __m128d p = _mm_set1_pd(kQuarterSineFit[0]);
    for (int i = 1; i < 7; ++i) p = MulAdd(p, b2, kQuarterSineFit[i]);
    return _mm_add_pd(_mm_set1_pd(1.0), _mm_mul_pd(b2, p));
}

// BendRunFromMagnitude two samples at a time, the last odd one by it: the
// same numbers, bit for bit.
void BendRunFromMagnitudePairs(int* run, int length, float knee, float ceiling, double peak) {
    const float range = ceiling - knee;
    const float k = (float)(kPi / (2.0 * (peak - knee)));
    const __m128d knees = _mm_set1_pd(knee), ranges = _mm_set1_pd(range), ks = _mm_set1_pd(k);
    const __m128d signBit = _mm_set1_pd(-0.0);
    int i = 0;
    for (; i + 2 <= length; i += 2) {
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(run + i));
        const __m128d v = _mm_cvtepi32_pd(x);
        const __m128d m = _mm_andnot_pd(signBit, v);
        const __m128d angle = _mm_max_pd(_mm_setzero_pd(), _mm_mul_pd(ks, _mm_sub_pd(m, knees)));
        const __m128i bent = _mm_cvttpd_epi32(_mm_add_pd(knees, _mm_mul_pd(ranges, QuarterSinePair(angle))));
        // Negative samples take -bent: (bent ^ s) - s with s all ones there.
        const __m128i negative = _mm_srai_epi32(x, 31);
        const __m128i signedBent = _mm_sub_epi32(_mm_xor_si128(bent, negative), negative);
        // The compare's 64-bit lanes folded to the two 32-bit lanes of the samples.
        const __m128i keep = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpgt_pd(m, knees)), 0x08);
        const __m128i result = _mm_or_si128(_mm_and_si128(keep, signedBent), _mm_andnot_si128(keep, x));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(run + i), result);
    }
    BendRunFromMagnitude(run + i, length - i, knee, ceiling, peak);
}

template <double (*Sine)(double)>
void Bend(int* run, int length, float knee, float ceiling, double peak, bool pairs) {
    if (Sine == FastSine && knee >= 0.0f && pairs)
        BendRunFromMagnitudePairs(run, length, knee, ceiling, peak);
    else if (Sine == FastSine && knee >= 0.0f)
        BendRunFromMagnitude(run, length, knee, ceiling, peak);
    else
        BendRun<Sine>(run, length, knee, ceiling, peak);
}

// Where the next limiting run starts at or after i: the first sample above
// the knee, or count. For a knee of 0..2^31 - 1 (kneeInt) four samples are
// compared at a time; |s| > knee is s > knee or s < -knee, exactly, for
// whole-number knees.
int NextAboveKnee(const int* samples, int i, int count, int kneeInt) {
    const __m128i above = _mm_set1_epi32(kneeInt), below = _mm_set1_epi32(-kneeInt);
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(v, above), _mm_cmplt_epi32(v, below));
        if (_mm_movemask_epi8(outside) != 0) break;
    }
    for (; i < count; ++i) {
        if (samples[i] > kneeInt || samples[i] < -kneeInt) return i;
    }
    return count;
}

// The run starting at i (its first sample above the knee): it reaches up to
// the first sample not above the knee, or the block's end. Its length and
// the largest magnitude in it.
int RunFrom(const int* samples, int i, int count, float knee, double* peak) {
    *peak = std::fabs((double)samples[i]);
    for (int j = 0;; ++j) {
        double f = std::fabs((double)samples[i + j]);
        *peak = std::max(*peak, f);
        if (!(i + j + 1 < count && f > knee)) return j + 1;
    }
}

// RunFrom for a whole-number knee of 0..2^31 - 1: the samples still above
// it, four at a time, while at least one sample is left for the plain search
// to end the run on. Magnitudes are compared as doubles, exactly as there.
int RunFromFast(const int* samples, int i, int count, float knee, int kneeInt, double* peak) {
    const __m128i above = _mm_set1_epi32(kneeInt), below = _mm_set1_epi32(-kneeInt);
    const __m128d signBit = _mm_set1_pd(-0.0);
    __m128d largest = _mm_setzero_pd();
    int j = i;
    for (; j + 4 < count; j += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + j));
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(v, above), _mm_cmplt_epi32(v, below));
        if (_mm_movemask_epi8(outside) != 0xFFFF) break;
        const __m128d low = _mm_andnot_pd(signBit, _mm_cvtepi32_pd(v));
        const __m128d high = _mm_andnot_pd(signBit, _mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0x4E)));
        largest = _mm_max_pd(largest, _mm_max_pd(low, high));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, largest);
    double tail;
    const int rest = RunFrom(samples, j, count, knee, &tail);
    *peak = std::max({lanes[0], lanes[1], tail});
    return j - i + rest;
}

// One run found at i: bent when its peak passes the ceiling.
template <double (*Sine)(double)>
void LimitRun(SoftLimitParams* params, int* samples, int i, int run, double peak, float knee, float ceiling,
              bool pairs = false) {
    if (params->firstBlock == 1 && i == 0) {
        peak = ceiling;
        params->firstBlock = 0;
    }
    if (peak > ceiling) {
        Bend<Sine>(samples + i, run, knee, ceiling, peak, pairs);
        params->limitedCount += run;
    }
}

// The start of the run that holds sample p (above the knee): runs end on the
// first sample not above the knee, so the run begins right after the last
// such sample before p, at `from` at the earliest.
int RunStartBefore(const int* samples, int from, int p, int kneeInt) {
    while (p > from && (samples[p - 1] > kneeInt || samples[p - 1] < -kneeInt)) --p;
    return p;
}

void ClipRange(int* samples, int from, int to, int limit) {
    for (int i = from; i < to; ++i) samples[i] = std::clamp(samples[i], -limit, limit);
}

// The polynomial limiter for a whole-number knee no higher than the ceiling.
// A run bends only when its peak passes the ceiling, and the clip changes
// only samples past it: so only the runs that hold such a sample are found
// and measured, the rest of the block is read once, four samples at a time.
// The same runs, peaks, bends and counts as the run-by-run walk.
void LimitSparse(SoftLimitParams* params, int* samples, int count, float knee, int kneeInt, float ceiling,
                 int scanLimit) {
    int i = 0;
    if (params->firstBlock == 1 && (samples[0] > kneeInt || samples[0] < -kneeInt)) {
        double peak;
        const int run = RunFromFast(samples, 0, count, knee, kneeInt, &peak);
        LimitRun<FastSine>(params, samples, 0, run, peak, knee, ceiling, true);
        ClipRange(samples, 0, run, params->ceiling);
        i = run;
    }
    // NextAboveKnee with the scan limit as its knee: the next sample past it.
    for (int p = NextAboveKnee(samples, i, count, scanLimit); p < count;
         p = NextAboveKnee(samples, i, count, scanLimit)) {
        const int start = RunStartBefore(samples, i, p, kneeInt);
        double peak;
        const int run = RunFromFast(samples, start, count, knee, kneeInt, &peak);
        LimitRun<FastSine>(params, samples, start, run, peak, knee, ceiling, true);
        ClipRange(samples, start, start + run, params->ceiling);
        i = start + run;
    }
}

template <double (*Sine)(double)>
void Limit(SoftLimitParams* params, int* samples, int count, bool sparse) {
    if (!params || !samples || count <= 0) return;
    if (params->gain != 1.0f) {
        for (int i = 0; i < count; ++i) samples[i] = TruncToInt(samples[i] * (double)params->gain);
    }

    const float knee = (float)params->threshold;
    const float ceiling = (float)params->ceiling;
    if (Sine == FastSine && knee >= 0.0f && knee < 2147483648.0f) {
        // Runs found and measured four samples at a time; the same runs and
        // peaks as the sample-by-sample search below.
        const int kneeInt = (int)knee;
        // Samples above scanLimit are those whose magnitude passes the
        // ceiling as a float (rounded below the integer ceiling for large
        // ceilings) or as an integer.
        const int scanLimit = std::min(params->ceiling, (int)std::min(ceiling, 2147483520.0f));
        if (sparse && params->ceiling >= 0 && scanLimit >= kneeInt) {
            LimitSparse(params, samples, count, knee, kneeInt, ceiling, scanLimit);
            return;
        }
        for (int i = NextAboveKnee(samples, 0, count, kneeInt); i < count;) {
            double peak;
            const int run = RunFromFast(samples, i, count, knee, kneeInt, &peak);
            LimitRun<Sine>(params, samples, i, run, peak, knee, ceiling);
            i = NextAboveKnee(samples, i + run, count, kneeInt);
        }
    } else {
        int run = 0;  // samples of the current run still ahead, this one included
        for (int i = 0; i < count; ++i) {
            if (std::fabs((double)samples[i]) > knee && run == 0) {
                double peak;
                run = RunFrom(samples, i, count, knee, &peak);
                LimitRun<Sine>(params, samples, i, run, peak, knee, ceiling);
            }
            if (run > 0) --run;
        }
    }

    const int limit = params->ceiling;
    for (int i = 0; i < count; ++i) {
        if (samples[i] > limit)
            samples[i] = limit;
        else if (samples[i] < -limit)
            samples[i] = -limit;
    }
}

}  // namespace

double DbToGain(double units) { return std::pow(10.0, units / kLevelScaleFactor); }

double GainToDb(double ratio) { return std::log10(std::max(ratio, kLevelFloorRatio)) * kLevelScaleFactor; }

double SampleLevelToDb(int level) { return GainToDb(ClampSampleLevel(level) / kFullScale); }

double SampleLevelToDbScaled(int level, double scale) {
    int clamped = std::max(ClampSampleLevel(level), 1);
    return std::log10(clamped / kFullScale) / kLog10Of2 * scale;
}

float SemitonesToRatio(float semitones) { return (float)std::pow(2.0, semitones / 12.0); }

float PitchToFrequency(const MusicalPitch& pitch) {
    double exponent = pitch.octave + pitch.semitone / 12.0 + pitch.cents / 1200.0;
    return (float)(kFrequencyOfC0 * std::pow(2.0, exponent));
}

MusicalPitch NoteToPitch(BYTE note) { return MusicalPitch{note / 12 - 1, note % 12, 0.0f}; }

float NoteToFrequency(BYTE note) { return PitchToFrequency(NoteToPitch(note)); }

short SpeakerVolumeToPercent(DWORD volume) { return (short)((ULONGLONG)volume * 100 / 65535); }

void SoftLimit(SoftLimitParams* params, int* samples, int count) { Limit<FastSine>(params, samples, count, true); }

void SoftLimitEveryRun(SoftLimitParams* params, int* samples, int count) {
    Limit<FastSine>(params, samples, count, false);
}

void SoftLimitReference(SoftLimitParams* params, int* samples, int count) {
    Limit<LibrarySine>(params, samples, count, false);
}
