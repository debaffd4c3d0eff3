#pragma once
// The render operations that applying an offline effect calls, as the
// offline renderer (CDSPRenderer) offers them: each takes the track first and
// returns 0 for success, 0xFFFF for failure. Applying an effect makes one
// renderer per call through the installed factory; the renderer installs
// itself there, tests install a recorder.
#include <functional>
#include <memory>

#include "mfc/WinTypes.h"

class CTrk;

class DSPRenderOps {
public:
    virtual ~DSPRenderOps() = default;

    // Pitch and time.
    virtual WORD PitchShift(CTrk* track, double ratio) = 0;
    virtual WORD TimeStretch(CTrk* track, double factor, int searchFlag) = 0;
    virtual WORD TimeStretchFast(CTrk* track, double factor, double pitchFactor, int fftLength) = 0;
    virtual WORD TimeAdapter(CTrk* track, double factor, int pitchFlag, int stretchFlag, float tempo) = 0;
    virtual WORD BeatTwister(CTrk* track, int shuffle, double timeRange, double pitchUp, double pitchDown,
                             double volumeFloor, int stretchFlag) = 0;

    // Filters and modulation.
    virtual WORD Flange(CTrk* track, double lfoHz, double depth, double delay, double feedback, int keepSamples) = 0;
    virtual WORD Chorus(CTrk* track, double voices, double lfoHz, double amplitude, double delay,
                        double feedback) = 0;
    virtual WORD WahWah(CTrk* track, double centreHz, double resonance, double gain, double lfoHz, double depthHz,
                        int filterType, int keepSamples) = 0;
    virtual WORD Distortion(CTrk* track, double overdrive, double gain) = 0;
    virtual WORD LowPass(CTrk* track, double hz, double resonance, double gain) = 0;
    virtual WORD HighPass(CTrk* track, double hz, double resonance, double gain) = 0;
    virtual WORD BandPass(CTrk* track, double hz, double resonance, double gain) = 0;
    virtual WORD FilterSweep(CTrk* track, double startHz, double endHz, int filterType, double resonance,
                             double gain, int keepSamples) = 0;
    virtual WORD EnvelopeFollow(CTrk* track, double minHz, double resonance, double gain, double maxHz,
                                int filterType) = 0;
    virtual WORD MultiFilterSweep(CTrk* track, double startHz, double endHz, double resonance, int spread,
                                  double mix, int keepSamples) = 0;

    // Delays and reverb.
    virtual WORD Delay(CTrk* track, double seconds, double wet, double feedback) = 0;
    virtual WORD Reverb(CTrk* track, int count, double firstDelay, double delayRatio, double wet, double lineGain,
                        double gainRatio, double dampingHz, double tailSeconds) = 0;
    virtual WORD Chordinator(CTrk* track, int count, const double* frequencies, double feedback, double gain) = 0;
    virtual WORD CombFilter(CTrk* track, int count, const double* frequencies, double width, double resonance,
                            double gain) = 0;
    virtual WORD PitchedDelay(CTrk* track, double seconds, double feedback, int count,
                              const double* frequencies) = 0;
    virtual WORD DelaySweep(CTrk* track, double startSeconds, double endSeconds, double feedback, int flag) = 0;

    // Rhythm, MIDI and the rest.
    virtual WORD Chopper(CTrk* track, double ramp, double hold, double silence, double level, int keepSamples) = 0;
    virtual WORD ChopperSweep(CTrk* track, double startPeriod, double endPeriod, double rampFraction,
                              double silenceFraction, double level, int flag) = 0;
    virtual WORD Reverse(CTrk* track, int slices, int order, int alignAttacks) = 0;
    virtual WORD MultiTrigger(CTrk* track, int delayTicks, double feedback, int triggers, int tailMode,
                              int volumeMode, int delayMode) = 0;
    virtual WORD LRProcessing(CTrk* track, int mode) = 0;
    virtual WORD VolumeSweep(CTrk* track, double startGain, double endGain, int shape) = 0;
};

// Makes the renderer of one Apply call; with none installed (or a null
// result) every render fails.
using DSPRendererFactory = std::function<std::unique_ptr<DSPRenderOps>()>;
void SetDSPRendererFactory(DSPRendererFactory factory);
std::unique_ptr<DSPRenderOps> MakeDSPRenderer();
