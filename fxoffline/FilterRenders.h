#pragma once
// The per-sample steps of the filter and modulation renders (Flange,
// Chorus, Wah Wah, Distortion, the two-pole filters, Filter Sweep, Envelope
// Follow) and the mixing that Multi Filter Sweep does. Each step takes the
// old sample and makes the new one in the current pool: 0, or 0xFFFF with
// nothing made.
#include <functional>
#include <optional>

#include "engine/OfflineFilters.h"
#include "engine/OfflineModDelay.h"
#include "fxoffline/DSPRenderer.h"

// The engine processors whose starting values follow note times; tests put
// recorders in their place (assigning NoteTimedProcessors() restores them).
struct NoteTimedProcessors {
    std::function<decltype(FlangerProcess)> flanger = FlangerProcess;
    std::function<decltype(LfoFilterSweepProcess)> lfoFilterSweep = LfoFilterSweepProcess;
    std::function<decltype(ExpFilterSweepProcess)> expFilterSweep = ExpFilterSweepProcess;
};
NoteTimedProcessors& CurrentNoteTimedProcessors();

// The LFO phase where a free-running LFO started at time 0 is at the note's
// start; a quarter turn (1.570796327) without a note time.
float NoteStartPhase(const std::optional<NoteTime>& note, double lfoHz);

// Flange reads every value halved (the track's samples keep theirs).
WORD FlangeSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double lfoHz, double depth,
                  double delay, double feedback, float* phase);
WORD ChorusSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double voices, double lfoHz,
                  double variation, double delay, double feedback);
WORD WahWahSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double centreHz, double resonance,
                  double gain, double lfoHz, double depthHz, int design, float* phase);
WORD DistortionSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double drive, double level);
WORD FilterSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int design, double hz,
                  double resonance, double gain);
// Design codes 0 and 1 are low and band pass; any other is high pass.
WORD FilterSweepSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double fromHz, double toHz,
                       int designCode, double resonance, double gain);
WORD EnvelopeFollowSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int design, double baseHz,
                          double resonance, double gain, double rangeHz);

// Mixes b into a in place at the weight (0.5 both at full level, 1 a alone,
// 0 b alone), clipping at the samples' width; nothing when either is
// missing or their widths differ.
void MixSamples(CSample* a, CSample* b, double weight);
// MixSamples for every sample index of the target, then stereo re-pairing.
WORD MixTracks(CTrk* target, CTrk* other, double weight);

// The part of a filter sweep that a note's sample of the given duration
// covers, so that the samples together sweep once across their pattern;
// the whole sweep without a note time. Not limited to the sweep's ends.
struct SweepRange {
    double from;
    double to;
};
SweepRange NoteSweepRange(const std::optional<NoteTime>& note, double durationSeconds, double startHz,
                          double endHz);
