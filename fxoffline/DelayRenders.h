#pragma once
// The per-sample steps and shared pieces of the delay and reverb renders
// (Delay, Reverb, Chordinator, Comb Filter, Pitched Delay, Delay Sweep), and
// the tail estimates that size their pools. Each step takes the old sample
// and makes the new one in the current pool: 0, or 0xFFFF with nothing made.
#include <functional>

#include "engine/AudioObject.h"
#include "fxoffline/DSPRenderer.h"

// Echoes of every sample end when they fall below this share of the input.
constexpr float kEchoThreshold = 0.03f;
constexpr float kReverbThreshold = 0.003f;
constexpr double kEchoTailSeconds = 20.0;

// A frequency a voice can sound at (finite and above 0).
inline bool IsPitch(double frequency) { return frequency > 0.0 && frequency < 1e300; }

// The feedback echo of source into destination, with its tail: 0, 2 when
// the echo line cannot be made, or the processor's status.
AudioError EchoRender(AudioObject* source, AudioObject* destination, double delay, double wet, double feedback,
                      double tailSeconds);
// The geometric delay bank of source into destination, with its tail.
AudioError ReverbRender(AudioObject* source, AudioObject* destination, int count, double firstDelay,
                        double delayRatio, double wet, double lineGain, double gainRatio, double tailSeconds,
                        double dampingHz);

// Values the echo of a sample comes to (the input and its tail); -1 when
// the source or the line cannot be made.
int32_t EchoOutputValues(CDSPRenderer& renderer, CSample* sample, double delay, double feedback,
                         double tailSeconds);
// Pool bytes the echo or reverb tails add to the track's samples: the sum,
// over the samples, of the output bytes beyond each sample's data; 0 when
// any sample's source, line or bank cannot be made.
DWORD EchoTailBytes(CDSPRenderer& renderer, CTrk* track, double delay, double feedback, double tailSeconds);
DWORD ReverbTailBytes(CDSPRenderer& renderer, CTrk* track, int count, double firstDelay, double delayRatio,
                      double lineGain, double gainRatio, double tailSeconds);

WORD DelaySample(CDSPRenderer& renderer, CSample* sample, CSample** made, double delay, double wet,
                 double feedback, double tailSeconds);
WORD ReverbSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int count, double firstDelay,
                  double delayRatio, double wet, double lineGain, double gainRatio, double tailSeconds,
                  double dampingHz);
// Reads the sample at the input gain; each voice is an echo one period of
// its frequency long (a voice without a positive frequency is silent), the
// voices summed at 0.33.
WORD ChordinatorSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int count,
                       const double* frequencies, double feedback, double gain);
// Reads the sample at the input gain; each band a low pass and a high pass
// around its frequency (below 10 Hz the band is silent), summed at full level.
WORD CombFilterSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int count,
                      const double* frequencies, double width, double resonance, double gain);
// A feedback delay whose successive echoes are pitched, in turn, to the
// frequencies (relative to the sample's root key): echo k is the sample
// resampled to frequency k mod count, delay x k later, at feedback to the
// power k. The output is as long as the plain echo of the same delay and
// feedback, so the tail estimate holds it.
WORD PitchedDelaySample(CDSPRenderer& renderer, CSample* sample, CSample** made, double delay, double feedback,
                        int count, const double* frequencies);
// The engine's real-time echo a block at a time, its delay moving from start
// to end across the sample, then its tail; every frame of the sample is
// processed, whatever its channels and width.
WORD DelaySweepSample(CDSPRenderer& renderer, CSample* sample, CSample** made, double startDelay,
                      double endDelay, double feedback);

// The voice banks of Chordinator and Comb Filter: count extra inputs and
// outputsPerVoice x count extra outputs over the sample, the sample read at
// the input gain, voice(i, source) for each voice (the source rewound
// first), the extra inputs mixed into the sink at the mix gain and the new
// sample made from it, faded.
using VoiceStep = std::function<AudioError(int voice, AudioObject* source)>;
WORD RenderVoices(CDSPRenderer& renderer, CSample* sample, CSample** made, int count, int outputsPerVoice,
                  double inputGain, float mixGain, const VoiceStep& voice);
// Puts a readable view of extra output `output` in the place of extra input
// `input` (whose object is closed).
AudioError FeedOutputToInput(CDSPRenderer& renderer, int output, int input);
