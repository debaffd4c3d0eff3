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
void FilterSectionRunX87Channels(FilterSection* sections, int32_t channels, int32_t* samples, int32_t frames);

// Which form FilterSectionTick runs; decided when a real-time filter state
// is created (DetectSSE).
void FilterSectionUseSse(int useSse);
int FilterSectionUsesSse();
