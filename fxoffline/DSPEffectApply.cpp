// Applying an offline effect to a track: the parameters are converted by
// unit and tempo and handed to one operation of the offline renderer, or,
// for Auto Pan and Random Pitch, to a playback setting of the track.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPRenderOps.h"
#include "fxoffline/EffectText.h"
#include "model/Trk.h"
#include "util/LevelMath.h"

namespace {
constexpr UINT kNotImplementedId = 472;
constexpr WORD kRenderFailed = 0xFFFF;
// A render result that means nothing had to be done.
constexpr int kNothingToDo = -1;
constexpr int kUnknownType = -2;

// x truncated toward zero; values beyond the int range saturate, NaN is 0.
int TruncInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= (double)INT_MAX)
        return INT_MAX;
    if (x <= (double)INT_MIN)
        return INT_MIN;
    return (int)x;
}

// A three-way choice: its whole value when 0, 1 or 2, else 0.
int Choice(double x)
{
    const int i = TruncInt(x);
    return i >= 0 && i <= 2 ? i : 0;
}

// The phase vocoder's window, 2 to the power of the value + 4. The type's
// odd maximum rule lets a range reach 100; windows beyond 65,536 values
// (1.5 s, far past any useful frame, and past the int range further on)
// are held there.
int FftLength(double exponent) { return TruncInt(std::pow(2.0, std::min(exponent, 12.0) + 4.0)); }

double NoteHz(double note) { return NoteToFrequency((BYTE)std::clamp(TruncInt(note), 0, 127)); }

// The renderer when none is installed: every render fails.
class NoRenderer final : public DSPRenderOps {
public:
    WORD PitchShift(CTrk*, double) override { return kRenderFailed; }
    WORD TimeStretch(CTrk*, double, int) override { return kRenderFailed; }
    WORD TimeStretchFast(CTrk*, double, double, int) override { return kRenderFailed; }
    WORD TimeAdapter(CTrk*, double, int, int, float) override { return kRenderFailed; }
    WORD BeatTwister(CTrk*, int, double, double, double, double, int) override { return kRenderFailed; }
    WORD Flange(CTrk*, double, double, double, double, int) override { return kRenderFailed; }
    WORD Chorus(CTrk*, double, double, double, double, double) override { return kRenderFailed; }
    WORD WahWah(CTrk*, double, double, double, double, double, int, int) override { return kRenderFailed; }
    WORD Distortion(CTrk*, double, double) override { return kRenderFailed; }
    WORD LowPass(CTrk*, double, double, double) override { return kRenderFailed; }
    WORD HighPass(CTrk*, double, double, double) override { return kRenderFailed; }
    WORD BandPass(CTrk*, double, double, double) override { return kRenderFailed; }
    WORD FilterSweep(CTrk*, double, double, int, double, double, int) override { return kRenderFailed; }
    WORD EnvelopeFollow(CTrk*, double, double, double, double, int) override { return kRenderFailed; }
    WORD MultiFilterSweep(CTrk*, double, double, double, int, double, int) override { return kRenderFailed; }
    WORD Delay(CTrk*, double, double, double) override { return kRenderFailed; }
    WORD Reverb(CTrk*, int, double, double, double, double, double, double, double) override { return kRenderFailed; }
    WORD Chordinator(CTrk*, int, const double*, double, double) override { return kRenderFailed; }
    WORD CombFilter(CTrk*, int, const double*, double, double, double) override { return kRenderFailed; }
    WORD PitchedDelay(CTrk*, double, double, int, const double*) override { return kRenderFailed; }
    WORD DelaySweep(CTrk*, double, double, double, int) override { return kRenderFailed; }
    WORD Chopper(CTrk*, double, double, double, double, int) override { return kRenderFailed; }
    WORD ChopperSweep(CTrk*, double, double, double, double, double, int) override { return kRenderFailed; }
    WORD Reverse(CTrk*, int, int, int) override { return kRenderFailed; }
    WORD MultiTrigger(CTrk*, int, double, int, int, int, int) override { return kRenderFailed; }
    WORD LRProcessing(CTrk*, int) override { return kRenderFailed; }
    WORD VolumeSweep(CTrk*, double, double, int) override { return kRenderFailed; }
};

// One Apply call: the effect's values, the tempo in use and the renderer.
class EffectRender {
public:
    EffectRender(const CDSPEffect& effect, CTrk* track, double tempo, DSPRenderOps& renderer)
        : m_effect(effect), m_track(track), m_tempo(tempo), m_r(renderer), P(effect.m_values)
    {
    }

    // The render status, kNothingToDo or kUnknownType.
    int Run();

private:
    double In(int n, int unit) const { return CDSPEffect::ConvertUnits(P[n], m_effect.m_units[n], unit, m_tempo); }
    double Sec(int n) const { return In(n, kUnitSec); }
    double Ticks(int n) const { return In(n, kUnitTicks); }
    double Sixteenths(int n) const { return In(n, kUnit16th); }
    // A band frequency in hertz by the parameter's own unit.
    double BandHz(int n) const
    {
        if (m_effect.m_units[n] == kUnitNote)
            return NoteHz(P[n]);
        return m_effect.m_units[n] == kUnitKHz ? P[n] * 1000.0 : P[n];
    }

    int PitchShift();
    int TimeStretch();
    int MidiDelay();
    int MidPass();
    int Chopper();
    int ChopperSweep();

    const CDSPEffect& m_effect;
    CTrk* m_track;
    double m_tempo;
    DSPRenderOps& m_r;
    const double* P;
};

int EffectRender::PitchShift()
{
    const double ratio = std::pow(1.059463094, -P[0]) - 0.00059463 * P[1];
    if (ratio == 1.0)
        return kNothingToDo;
    const WORD status = m_r.PitchShift(m_track, ratio);
    if (status != 0 || !(P[2] > 0.5))
        return status;
    return m_r.TimeStretch(m_track, 1.0 / ratio, 1);  // back to the original length
}

int EffectRender::TimeStretch()
{
    if (P[0] == 1.0)
        return kNothingToDo;
    switch (TruncInt(P[1])) {
    case 1: return m_r.TimeStretch(m_track, P[0], 0);
    case 2: return m_r.TimeStretch(m_track, P[0], 1);
    case 3: return m_r.TimeStretchFast(m_track, P[0], 1.0, 1024);
    case 4: return m_r.TimeStretchFast(m_track, P[0], 1.0, 4096);
    default: return m_r.TimeStretch(m_track, P[0], 1);
    }
}

int EffectRender::MidiDelay()
{
    const double perSixteenth = P[1] > 0.5 ? 160.0 : 120.0;  // triplets or straight sixteenths
    const int delay = TruncInt(Sixteenths(0) * perSixteenth + Ticks(2));
    if (delay <= 0)
        return kNothingToDo;
    return m_r.MultiTrigger(m_track, delay, P[3], 0, Choice(P[4]), 0, 0);
}

int EffectRender::MidPass()
{
    const double centre = P[0] * 1000.0;
    if (centre == 0.0 || P[1] == 0.0)
        return kNothingToDo;
    const WORD status = m_r.LowPass(m_track, centre + P[1] / 2.0, P[2], P[3]);
    if (status != 0)
        return status;
    return m_r.HighPass(m_track, std::max(0.0, centre - P[1] / 2.0), P[2], P[3]);
}

int EffectRender::Chopper()
{
    const double chunk = Sec(0);
    if (chunk == 0.0)
        return kNothingToDo;
    const double silence = chunk * P[2] / 100.0;
    const double sound = chunk - silence;
    double ramp = P[1] >= 1.333 ? 0.001 : (P[1] >= 0.667 ? sound / 8.0 : sound / 2.0);
    ramp = std::max(ramp, 0.001);
    const double hold = std::max(0.0, sound - 2.0 * ramp);
    return m_r.Chopper(m_track, ramp, hold, silence, 1.0, 1);
}

int EffectRender::ChopperSweep()
{
    if (Sec(0) == 0.0)
        return kNothingToDo;
    const double rampFraction = P[2] >= 1.333 ? 0.01 : (P[2] >= 0.667 ? 0.125 : 0.5);
    return m_r.ChopperSweep(m_track, std::max(Sec(0), 0.00003), std::max(Sec(1), 0.00003), rampFraction,
                            P[3] / 100.0, 1.0, 1);
}

int EffectRender::Run()
{
    switch (m_effect.m_type) {
    case 1: return PitchShift();
    case 2: return TimeStretch();
    case 3:  // Flange
        if (P[0] == 0.0)
            return kNothingToDo;
        return m_r.Flange(m_track, 1.0 / Sec(0), P[1] / 100.0, Sec(2), P[3], 0);
    case 4: {  // Delay
        const double delay = Sec(0) + Sec(1);
        if (delay <= 0.0)
            return kNothingToDo;
        return m_r.Delay(m_track, delay, P[2], P[2]);
    }
    case 5:  // Reverb
        if (Sec(0) == 0.0)
            return kNothingToDo;
        return m_r.Reverb(m_track, TruncInt(P[4] * 10.0), Sec(0), 0.78, P[2], P[1], 1.0, P[3] * 1000.0, Sec(5));
    case 6:  // Chorus
        if (P[0] == 0.0)
            return kNothingToDo;
        return m_r.Chorus(m_track, P[0], P[1] / 100.0, P[2], P[3] / 1000.0, P[4] / 100.0);
    case 11:
    case 12:
    case 13: {
        const double hz = P[0] * 1000.0;
        if (hz == 0.0)
            return kNothingToDo;
        if (m_effect.m_type == 11)
            return m_r.LowPass(m_track, hz, P[1], P[2]);
        if (m_effect.m_type == 12)
            return m_r.HighPass(m_track, hz, P[1], P[2]);
        return m_r.BandPass(m_track, hz, P[1], P[2]);
    }
    case 14: return MidiDelay();
    case 15:  // Wah Wah
        if (P[0] == 0.0)
            return kNothingToDo;
        return m_r.WahWah(m_track, P[1] * 1000.0, P[2], P[3], 1.0 / Sec(0), (P[4] / 100.0) * (P[1] * 1000.0) * 0.9,
                          TruncInt(P[5]), 0);
    case 17:  // Distortion
        if (P[0] == 0.0 || P[1] == 0.0)
            return kNothingToDo;
        return m_r.Distortion(m_track, P[0], P[1]);
    case 18:  // Envelope Follow
        if (P[1] * 1000.0 == 0.0)
            return kNothingToDo;
        return m_r.EnvelopeFollow(m_track, P[0] * 1000.0, P[2], P[3], P[1] * 1000.0, TruncInt(P[4]));
    case 19:  // Auto Pan: a playback setting, no render
        m_track->SetAutoPanStep(TruncInt(P[0]));
        return 0;
    case 20:  // Time Stretch Fast
        if (P[0] == 0.0 || P[0] == 1.0)
            return kNothingToDo;
        return m_r.TimeStretchFast(m_track, P[0], 1.0, FftLength(P[1]));
    case 21: return MidPass();
    case 22: {  // Multi-Trigger
        const double delay = Ticks(0);
        if (delay <= 0.0)
            return kNothingToDo;
        return m_r.MultiTrigger(m_track, TruncInt(delay), 0.0, TruncInt(P[1]), Choice(P[4]), Choice(P[2]),
                                TruncInt(P[3]) == 1);
    }
    case 23:  // Filter Sweep
        if (P[0] * 1000.0 == P[1] * 1000.0)
            return kNothingToDo;
        return m_r.FilterSweep(m_track, P[0] * 1000.0, P[1] * 1000.0, TruncInt(P[2]), P[3], P[4], P[5] >= 0.5);
    case 27:  // Random Pitch: a playback setting, no render
        m_track->SetRandomPitchRange(TruncInt(P[0]), TruncInt(P[1]));
        return 0;
    case 28: return Chopper();
    case 29: return ChopperSweep();
    case 30: return m_r.Reverse(m_track, P[0] > 0.5, P[1] > 0.5, P[2] > 0.5);
    case 31: {
        const double bands[3] = {BandHz(0), BandHz(1), BandHz(2)};
        return m_r.CombFilter(m_track, 3, bands, P[3], P[4], P[5]);
    }
    case 32: {
        const double bands[4] = {BandHz(0), BandHz(1), BandHz(2), BandHz(3)};
        return m_r.Chordinator(m_track, 4, bands, P[4], P[5]);
    }
    case 33:
    case 38:
    case 39:
    case 42: {  // Pitched Delay, Pitch Sweep, Compressor, Tape Delay
        if (Sec(0) <= 0.0)
            return kNothingToDo;
        const double pitches[3] = {NoteHz(P[2]), NoteHz(P[3]), NoteHz(P[4])};
        return m_r.PitchedDelay(m_track, Sec(0), P[1], 3, pitches);
    }
    case 34: return m_r.BeatTwister(m_track, P[0] > 0.5, Ticks(1), P[2], P[3], P[4], P[5] > 0.5);
    // The tempo in use, never 0: the adapter divides by it.
    case 35: return m_r.TimeAdapter(m_track, P[0], TruncInt(P[1]), TruncInt(P[2]), (float)m_tempo);
    case 36: return m_r.LRProcessing(m_track, TruncInt(P[0]));
    case 37: return m_r.VolumeSweep(m_track, P[0] / 100.0, P[1] / 100.0, TruncInt(P[2]));
    case 40:
        return m_r.MultiFilterSweep(m_track, P[0] * 1000.0, P[1] * 1000.0, P[2], TruncInt(P[3]), P[4], P[5] >= 0.5);
    case 41: return m_r.DelaySweep(m_track, Sec(0), Sec(1), P[2], 1);
    default: return kUnknownType;
    }
}
}  // namespace

BOOL CDSPEffect::HasFiniteNumbers() const
{
    for (int i = 0; i < kEffectParams; ++i)
        if (!std::isfinite(m_values[i]) || !std::isfinite(m_minimums[i]) || !std::isfinite(m_maximums[i]))
            return FALSE;
    return TRUE;
}

// The record may come from any file (.fx, .mfx, a track's effect slots, a
// mix): a value that is no number is refused as the .fx reader refuses it,
// and every other goes through the type's limits on a copy, so no render
// ever sees a value beyond what the FX Studio could have set.
int CDSPEffect::Apply(CTrk* track, float tempo)
{
    std::unique_ptr<DSPRenderOps> installed = MakeDSPRenderer();
    NoRenderer none;
    DSPRenderOps& renderer = installed ? *installed : static_cast<DSPRenderOps&>(none);
    if (!track || track->IsEmpty() || !HasFiniteNumbers())
        return 0;
    // The tempo may come from a mix or the track's own file: one that is no
    // positive number would turn beats and ticks into infinities.
    const double inUse = tempo != 0.0f ? tempo : track->GetTempo();
    if (!(std::isfinite(inUse) && inUse > 0.0))
        return 0;
    // The record's range widened to take in its value, then held to the
    // type's hard limits: a value the FX Studio allows renders as it is,
    // one beyond the limits renders at the limit.
    CDSPEffect limited;
    limited.CopyFields(*this);
    for (int i = 0; i < kEffectParams; ++i) {
        limited.m_minimums[i] = std::min(m_minimums[i], m_values[i]);
        limited.m_maximums[i] = std::max(m_maximums[i], m_values[i]);
    }
    limited.ClampRanges();
    const int status = EffectRender(limited, track, inUse, renderer).Run();
    if (status == kUnknownType) {
        ShowEffectMessage(kNotImplementedId);
        return 0;
    }
    return status == kNothingToDo || status == 0 ? 1 : 0;
}
