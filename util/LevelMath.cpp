#include "util/LevelMath.h"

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

// sin(a) for 0 <= a <= 1.6, to within an ulp of the library's sine, with
// care near a quarter turn: a run's peak lands there, and ceiling x sin
// must fall on the same side of an integer as the library's. Below pi/4 the
// sine's Taylor series, above it the cosine's of pi/2 - a (exact by
// Sterbenz's lemma, plus the low part of pi/2), to a^21 and b^20.
inline double QuarterSine(double a) {
    const double kQuarterTurn = 0.78539816339744830962;
    const double kHalfPiHigh = 1.5707963267948966;
    const double kHalfPiLow = 6.123233995736766e-17;
    if (a <= kQuarterTurn) {
        const double a2 = a * a;
        double p = -1.0 / 51090942171709440000.0;  // -1/21!
        p = p * a2 + 1.0 / 121645100408832000.0;   // 1/19!
        p = p * a2 - 1.0 / 355687428096000.0;      // -1/17!
        p = p * a2 + 1.0 / 1307674368000.0;        // 1/15!
        p = p * a2 - 1.0 / 6227020800.0;           // -1/13!
        p = p * a2 + 1.0 / 39916800.0;             // 1/11!
        p = p * a2 - 1.0 / 362880.0;               // -1/9!
        p = p * a2 + 1.0 / 5040.0;                 // 1/7!
        p = p * a2 - 1.0 / 120.0;                  // -1/5!
        p = p * a2 + 1.0 / 6.0;                    // 1/3!
        return a - a * a2 * p;
    }
    const double b = (kHalfPiHigh - a) + kHalfPiLow;
    const double b2 = b * b;
    double p = 1.0 / 2432902008176640000.0;  // 1/20!
    p = p * b2 - 1.0 / 6402373705728000.0;   // -1/18!
    p = p * b2 + 1.0 / 20922789888000.0;     // 1/16!
    p = p * b2 - 1.0 / 87178291200.0;        // -1/14!
    p = p * b2 + 1.0 / 479001600.0;          // 1/12!
    p = p * b2 - 1.0 / 3628800.0;            // -1/10!
    p = p * b2 + 1.0 / 40320.0;              // 1/8!
    p = p * b2 - 1.0 / 720.0;                // -1/6!
    p = p * b2 + 1.0 / 24.0;                 // 1/4!
    p = p * b2 - 1.0 / 2.0;                  // -1/2!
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

template <double (*Sine)(double)>
void Bend(int* run, int length, float knee, float ceiling, double peak) {
    if (Sine == FastSine && knee >= 0.0f)
        BendRunFromMagnitude(run, length, knee, ceiling, peak);
    else
        BendRun<Sine>(run, length, knee, ceiling, peak);
}

template <double (*Sine)(double)>
void Limit(SoftLimitParams* params, int* samples, int count) {
    if (!params || !samples || count <= 0) return;
    if (params->gain != 1.0f) {
        for (int i = 0; i < count; ++i) samples[i] = TruncToInt(samples[i] * (double)params->gain);
    }

    const float knee = (float)params->threshold;
    const float ceiling = (float)params->ceiling;
    int run = 0;  // samples of the current run still ahead, this one included
    for (int i = 0; i < count; ++i) {
        double peak = std::fabs((double)samples[i]);
        if (peak > knee && run == 0) {
            // The run reaches up to the first sample not above the knee, or the block's end.
            for (int j = 0;; ++j) {
                double f = std::fabs((double)samples[i + j]);
                peak = std::max(peak, f);
                run = j + 1;
                if (!(i + j + 1 < count && f > knee)) break;
            }
            if (params->firstBlock == 1 && i == 0) {
                peak = ceiling;
                params->firstBlock = 0;
            }
            if (peak > ceiling) {
                Bend<Sine>(samples + i, run, knee, ceiling, peak);
                params->limitedCount += run;
            }
        }
        if (run > 0) --run;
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

void SoftLimit(SoftLimitParams* params, int* samples, int count) { Limit<FastSine>(params, samples, count); }

void SoftLimitReference(SoftLimitParams* params, int* samples, int count) {
    Limit<LibrarySine>(params, samples, count);
}
