#pragma once
// Two-pole resonant filter section shared by the offline filters and the
// real-time filter. Works on integer samples of the 24-bit working range.
#include <cstdint>

enum FilterDesign : int32_t {
    FilterLowPass = 0,
    FilterBandPass = 1,
    FilterHighPass = 2,
};

struct FilterSection {
    int32_t design;  // FilterDesign
    float y1;        // last output of the resonator
    float y2;        // the output before it
    float a1;        // feedback coefficients
    float a2;
    float b0;        // input gain
};

// Coefficients for the section's design from the frequency normalised to the
// sample rate (Hz / rate), the resonance and the gain; other designs are left
// unchanged.
void FilterSectionDesign(float frequency, float resonance, float gain, FilterSection* section);

// One sample through the section, by the engine-wide SSE flag; 0 for an
// unknown design (the section is then left unchanged).
int32_t FilterSectionTick(int32_t x, FilterSection* section);

// The two forms: x87 extended precision with the output + 0.5 truncated, and
// SSE single precision with the output rounded to nearest. They may differ
// by one unit.
int32_t FilterSectionTickX87(int32_t x, FilterSection* section);
int32_t FilterSectionTickSse(int32_t x, FilterSection* section);

// The x87 form over frames of interleaved samples in place, channel j
// through sections[j] (all of one design). The recursion runs in double
// precision, two channels side by side: the output equals
// FilterSectionTickX87's except, rarely, by one unit, when the exact sum of
// the recursion lies within about 2^-52 of a float rounding boundary.
// Samples of the 24-bit working range: only for inputs that narrow are its
// products exact, and so the same numbers with fused operations or without.
void FilterSectionRunX87Channels(FilterSection* sections, int32_t channels, int32_t* samples, int32_t frames);
// Whether that run takes fused multiply-adds where the processor has them
// (the default there; the same numbers either way). 1 when it has them.
int FilterSectionUseFusedRun(int fused);

// A section's recursion carried in double precision without the x87 form's
// rounding of y to a float: a cheap estimate of its outputs, for finding
// whether any of them comes near a level.
struct FilterEstimate {
    FilterSection section;  // design and coefficients
    double y1, y2;
};

// A section at rest with the designed one's coefficients.
FilterEstimate FilterEstimateFrom(const FilterSection& designed);

// The largest distance between an output of the x87 form of the designed
// section run from rest over samples of the 24-bit working range and the
// estimate's output for the same samples, wherever that output lies within
// 2^24 (beyond, its own float rounding and the saturation of the integer
// grow with it: such outputs are far past the limiter's ceiling, as their
// estimates are); negative where the section decays too slowly (or not at
// all) for a bound.
double FilterEstimateErrorBound(const FilterSection& designed);

// The estimate's output for the next input.
double FilterEstimateTick(int32_t x, FilterEstimate* estimate);

// True when the estimate of any output of the frames of interleaved samples,
// channel j through estimates[j], lies beyond +-level. The estimates run on
// over every frame either way; the samples are left as they are.
bool FilterEstimateReaches(FilterEstimate* estimates, int32_t channels, const int32_t* samples, int32_t frames,
                           double level);

// Which form FilterSectionTick runs; decided when a real-time filter state
// is created (DetectSSE).
void FilterSectionUseSse(int useSse);
int FilterSectionUsesSse();
