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

// Bends one limiting run (peak above the ceiling) along the quarter sine.
void BendRun(int* run, int length, float knee, float ceiling, double peak) {
    float range = ceiling - knee;
    float k = (float)(kPi / (2.0 * (peak - knee)));
    for (int i = 0; i < length; ++i) {
        double v = run[i];
        if (v > knee)
            run[i] = TruncToInt(knee + range * std::sin(k * (v - knee)));
        else if (v < -knee)
            run[i] = -TruncToInt(knee + range * std::sin(k * (-v - knee)));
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

void SoftLimit(SoftLimitParams* params, int* samples, int count) {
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
                BendRun(samples + i, run, knee, ceiling, peak);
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
